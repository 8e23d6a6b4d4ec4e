/*
 * Builds a modal dialog that compares the console's image with one chosen source and lists each
 * difference. showFor fills the source list in the console language and compares with the first
 * entry; choosing an entry in the combo box calls compareWith, which rebuilds differences_ and
 * either fills the table or shows a problem in the summary. shown_ records which source is listed,
 * so restore can check that it is an image before a fit and, once the Restorer accepts the writes,
 * compare with the same source again.
 */
#include "app/dialogs/compare_dialog.h"

#include "app/controls/inputs.h"
#include "app/qt_text.h"
#include "model/parameter_catalogue.h"
#include "presets/preset_file_io.h"
#include "presets/preset_messages.h"
#include "presets/readable_preset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kdsp {

namespace {

// Chooses the UTF-8 text for the language; any language other than Chinese gets the English text.
QString in(Language language, const char* chinese, const char* english) {
    return QString::fromUtf8(language == Language::Chinese ? chinese : english);
}

// Gives an empty caption for a tag the parameter catalogue lacks, so the row is still listed.
std::string captionOf(Tag tag, Language language) {
    const Parameter* parameter = Parameters().find(tag);
    if (parameter == nullptr)
        return {};
    return language == Language::Chinese ? parameter->caption.chinese : parameter->caption.english;
}

} // namespace

CompareDialog::CompareDialog(QWidget* parent, const PageTable& store, Sources sources,
                             Restorer restore)
    : QDialog(parent), store_(store), offered_(std::move(sources)), restore_(std::move(restore)) {
    setObjectName(QStringLiteral("CompareDialog"));
    // Modal: the list never goes stale under edits made beside it.
    setModal(true);
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    sourceBox_ = new ComboBox(this);
    sourceBox_->setObjectName(QStringLiteral("CompareSourceBox"));
    layout->addWidget(sourceBox_);
    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName(QStringLiteral("CompareList"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(list_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("CompareSummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Created without text; showFor names it in the chosen language.
    restoreButton_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    restoreButton_->setObjectName(QStringLiteral("CompareRestore"));
    closeButton_ = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(restoreButton_, &QPushButton::clicked, this, &CompareDialog::restore);
    layout->addWidget(buttons);
    // activated fires only on the user's choice, not on the setCurrentIndex inside compareWith, so
    // compareWith does not run twice.
    connect(sourceBox_, &QComboBox::activated, this, &CompareDialog::compareWith);
}

void CompareDialog::showFor(Language language) {
    language_ = language;
    setWindowTitle(in(language, "对比", "Compare"));
    // Qt's own caption of the button would stay English.
    closeButton_->setText(in(language, "关闭", "Close"));
    restoreButton_->setText(in(language, "恢复为拟合前", "Restore as before the fit"));
    restoreButton_->setToolTip(in(language, "将列出的参数恢复为拟合前的值, 作为一步撤销",
                                  "Puts the values listed back as they were before the fit, as "
                                  "one step of Undo"));
    listSources();
    // -1 when there are no sources, which compareWith turns into the no-source message.
    compareWith(sources_.empty() ? -1 : 0);
    show();
    raise();
}

void CompareDialog::listSources() {
    sources_.clear();
    const ImagesBeforeFits& fits = *offered_.beforeFits;
    // Walks the fits backwards so the latest comes first; labels count from 1, so with three fits
    // the entries read Before fit 3, 2, 1 and carry beforeFit 2, 1, 0.
    for (int fit = static_cast<int>(fits.size()) - 1; fit >= 0; --fit) {
        const Bilingual& equaliser = fits[static_cast<std::size_t>(fit)].equaliser;
        sources_.push_back({in(language_, "拟合前 %1: ", "Before fit %1: ").arg(fit + 1) +
                                QtText(equaliser.in(language_)),
                            PresetKind::WholeSetup,
                            {},
                            -1,
                            fit});
    }
    // Every file found in the folder of each kind, with mode and beforeFit left at -1.
    for (PresetKind kind : PresetKinds) {
        for (const std::string& file : ListPresetFiles(offered_.folders.of(kind), kind))
            sources_.push_back({in(language_, "文件: ", "File: ") + QtText(file), kind, file});
    }
    for (const auto& [mode, image] : *offered_.modes) {
        // Modes are numbered from 1 in the label: mode 0 named Live reads 1-Live.
        const QString label =
            QStringLiteral("%1-%2").arg(mode + 1).arg(QtText(offered_.modeName(mode)));
        sources_.push_back({in(language_, "设备模式: ", "Device mode: ") + label,
                            PresetKind::WholeSetup,
                            {},
                            mode});
    }
    // Filled after sources_ and in the same order, so a row of the box is the index into sources_.
    sourceBox_->clear();
    for (const Source& source : sources_)
        sourceBox_->addItem(source.label);
}

void CompareDialog::compareWith(int index) {
    // Resets first, so a failing source leaves no stale differences, no listed source and no
    // restore button.
    differences_.clear();
    shown_ = -1;
    restoreButton_->hide();
    if (index < 0 || index >= static_cast<int>(sources_.size())) {
        showProblem(in(language_, "没有可对比的文件或设备模式。请先保存文件或调用设备模式。",
                       "No file or device mode to compare with. Save a file or load a device "
                       "mode first."));
        return;
    }
    shown_ = index;
    // Keeps the box in step when called from showFor or restore rather than from the box.
    sourceBox_->setCurrentIndex(index);
    const Source& source = sources_[static_cast<std::size_t>(index)];
    // The console side is read through the source's kind, so both sides list the same values.
    const std::vector<PresetValue> console = PresetFileValues(source.kind, store_);
    // A source is an image before a fit, a mode's image or a file, checked in that order.
    if (source.beforeFit >= 0) {
        const PageTable& image =
            (*offered_.beforeFits)[static_cast<std::size_t>(source.beforeFit)].image;
        differences_ = ComparePresets(console, PresetFileValues(source.kind, image));
        // The volumes stay where the listener put them, as an A/B switch
        // leaves them: going back never jumps in loudness.
        std::erase_if(differences_,
                      [](const PresetDifference& d) { return pageOf(d.tag) >= BandPageCount; });
        restoreButton_->show();
        // Shown but disabled when nothing differs.
        restoreButton_->setEnabled(!differences_.empty());
        showDifferences(in(language_, "拟合前", "Before the fit"),
                        in(language_, "没有差异: 当前参数与拟合前相同。",
                           "No differences: the settings are as they were before the fit."));
        return;
    }
    const QString none = in(language_, "没有差异: 当前参数与所选文件或设备模式相同。",
                            "No differences: the settings equal the file or device mode chosen.");
    if (source.mode >= 0) {
        differences_ =
            ComparePresets(console, PresetFileValues(source.kind, offered_.modes->at(source.mode)));
        showDifferences(in(language_, "设备模式", "Device mode"), none);
        return;
    }
    // The file is read afresh on each choice, from the folder of its kind.
    const PresetReadResult read =
        ReadPresetFile(offered_.folders.of(source.kind) / PathFromUtf8(source.file), source.kind);
    // Any status but Ok leaves differences_ empty and shows only a message.
    switch (read.status) {
    case PresetStatus::Ok:
        differences_ = ComparePresets(console, read.written);
        showDifferences(in(language_, "文件", "File"), none);
        return;
    case PresetStatus::CannotOpen:
        showProblem(QtText(FileNotFoundMessage.in(language_)));
        return;
    case PresetStatus::FormatError:
        showProblem(QtText(FileFormatErrorMessage.in(language_)));
        return;
    case PresetStatus::Corrupted:
        showProblem(QtText(FileCorruptedMessage.in(language_)));
        return;
    }
}

void CompareDialog::restore() {
    // Acts only while the listed source is an image before a fit and something differs; otherwise
    // a click does nothing.
    if (shown_ < 0 || sources_[static_cast<std::size_t>(shown_)].beforeFit < 0 ||
        differences_.empty())
        return;
    std::vector<ParameterWrite> writes;
    for (const PresetDifference& d : differences_)
        writes.push_back({d.tag, d.b});
    if (!restore_(writes)) {
        // On refusal the table stays as it was; only the summary changes.
        summary_->setText(in(language_, "控制台已锁定或正在与设备通信, 未恢复任何参数。",
                             "The console is locked or busy with the box; nothing was restored."));
        return;
    }
    // Comparing again refreshes the table; with everything restored it shows the no-difference
    // text and a disabled button.
    compareWith(shown_);
}

void CompareDialog::showDifferences(const QString& otherHeader, const QString& none) {
    if (differences_.empty()) {
        showProblem(none);
        return;
    }
    list_->show();
    list_->setHorizontalHeaderLabels({in(language_, "名称", "Name"),
                                      in(language_, "参数", "Parameter"),
                                      in(language_, "控制台", "Console"), otherHeader});
    list_->setRowCount(static_cast<int>(differences_.size()));
    int row = 0;
    for (const PresetDifference& d : differences_) {
        // One text per column, in the header's order.
        const std::string texts[] = {d.name, captionOf(d.tag, language_), d.aText, d.bText};
        int column = 0;
        for (const std::string& text : texts)
            list_->setItem(row, column++, new QTableWidgetItem(QtText(text)));
        ++row;
    }
    list_->resizeColumnsToContents();
    // Singular for exactly one; a count of 5 reads 5 differences.
    summary_->setText(differences_.size() == 1
                          ? in(language_, "1 项不同", "1 difference")
                          : in(language_, "%1 项不同", "%1 differences").arg(differences_.size()));
}

void CompareDialog::showProblem(const QString& problem) {
    // Clears the rows so no earlier differences remain behind the message.
    list_->setRowCount(0);
    // An empty table would still show its column numbers.
    list_->hide();
    summary_->setText(problem);
}

} // namespace kdsp
