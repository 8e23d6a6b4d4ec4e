#include "app/dialogs/compare_dialog.h"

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

QString in(Language language, const char* chinese, const char* english) {
    return QString::fromUtf8(language == Language::Chinese ? chinese : english);
}

std::string captionOf(Tag tag, Language language) {
    const Parameter* parameter = Parameters().find(tag);
    if (parameter == nullptr)
        return {};
    return language == Language::Chinese ? parameter->caption.chinese : parameter->caption.english;
}

} // namespace

CompareDialog::CompareDialog(QWidget* parent, const PageTable& store, PresetFolders folders,
                             const ModeImages& modes, std::function<std::string(int)> modeName)
    : QDialog(parent), store_(store), folders_(std::move(folders)), modes_(modes),
      modeName_(std::move(modeName)) {
    setObjectName(QStringLiteral("CompareDialog"));
    // Modal: the list never goes stale under edits made beside it.
    setModal(true);
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    sourceBox_ = new QComboBox(this);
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
    layout->addWidget(summary_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton_ = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(sourceBox_, &QComboBox::activated, this, &CompareDialog::compareWith);
}

void CompareDialog::showFor(Language language) {
    language_ = language;
    setWindowTitle(in(language, "对比", "Compare"));
    // Qt's own caption of the button would stay English.
    closeButton_->setText(in(language, "关闭", "Close"));
    listSources();
    compareWith(sources_.empty() ? -1 : 0);
    show();
    raise();
}

void CompareDialog::listSources() {
    sources_.clear();
    for (PresetKind kind : PresetKinds) {
        for (const std::string& file : ListPresetFiles(folders_.of(kind), kind))
            sources_.push_back({in(language_, "文件: ", "File: ") + QtText(file), kind, file, -1});
    }
    for (const auto& [mode, image] : modes_) {
        const QString label = QStringLiteral("%1-%2").arg(mode + 1).arg(QtText(modeName_(mode)));
        sources_.push_back({in(language_, "设备模式: ", "Device mode: ") + label,
                            PresetKind::WholeSetup,
                            {},
                            mode});
    }
    sourceBox_->clear();
    for (const Source& source : sources_)
        sourceBox_->addItem(source.label);
}

void CompareDialog::compareWith(int index) {
    differences_.clear();
    if (index < 0 || index >= static_cast<int>(sources_.size())) {
        showProblem(in(language_, "没有可对比的文件或设备模式。请先保存文件或调用设备模式。",
                       "No file or device mode to compare with. Save a file or load a device "
                       "mode first."));
        return;
    }
    sourceBox_->setCurrentIndex(index);
    const Source& source = sources_[static_cast<std::size_t>(index)];
    const std::vector<PresetValue> console = PresetFileValues(source.kind, store_);
    if (source.mode >= 0) {
        differences_ =
            ComparePresets(console, PresetFileValues(source.kind, modes_.at(source.mode)));
        showDifferences(in(language_, "设备模式", "Device mode"));
        return;
    }
    const PresetReadResult read =
        ReadPresetFile(folders_.of(source.kind) / PathFromUtf8(source.file), source.kind);
    switch (read.status) {
    case PresetStatus::Ok:
        differences_ = ComparePresets(console, read.written);
        showDifferences(in(language_, "文件", "File"));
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

void CompareDialog::showDifferences(const QString& otherHeader) {
    if (differences_.empty()) {
        showProblem(in(language_, "没有差异: 当前参数与所选文件或设备模式相同。",
                       "No differences: the settings equal the file or device mode chosen."));
        return;
    }
    list_->show();
    list_->setHorizontalHeaderLabels({in(language_, "名称", "Name"),
                                      in(language_, "参数", "Parameter"),
                                      in(language_, "控制台", "Console"), otherHeader});
    list_->setRowCount(static_cast<int>(differences_.size()));
    int row = 0;
    for (const PresetDifference& d : differences_) {
        const std::string texts[] = {d.name, captionOf(d.tag, language_), d.aText, d.bText};
        int column = 0;
        for (const std::string& text : texts)
            list_->setItem(row, column++, new QTableWidgetItem(QtText(text)));
        ++row;
    }
    list_->resizeColumnsToContents();
    summary_->setText(differences_.size() == 1
                          ? in(language_, "1 项不同", "1 difference")
                          : in(language_, "%1 项不同", "%1 differences").arg(differences_.size()));
}

void CompareDialog::showProblem(const QString& problem) {
    list_->setRowCount(0);
    // An empty table would still show its column numbers.
    list_->hide();
    summary_->setText(problem);
}

} // namespace kdsp
