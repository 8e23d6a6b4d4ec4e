/*
 * Builds the measurement panel as four rows of widgets, puts its switch into the first row of the
 * graph frame and places the panel between that row and the graph. It then wires each control to
 * the View's methods. Every caption is recorded in captions_ as it is made, so setLanguage can
 * rewrite each one, rebuild the smoothing list and show the status line again. MeasurePanel only
 * forwards to the View through a QPointer, because the graph frame is the View's parent and may
 * delete it first. The constructor ends with setLanguage and then showCurrent, so captions and
 * list-dependent widgets are filled before the panel is first opened.
 */
#include "app/measure/measure_panel.h"

#include "app/controls/inputs.h"
#include "app/graph/graph_host.h"
#include "app/graph/graph_overlays.h"
#include "app/measure/measure_panel_view.h"
#include "app/measure/measure_texts.h"
#include "app/qt_text.h"
#include "chain/chain_settings.h"
#include "measure/sweep_session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace kdsp {

namespace texts = measure_texts;

namespace {

// The smoothing choices: a caption of its own for none and psychoacoustic,
// the fraction for the rest.
constexpr int SmoothingFractions[] = {0, 1, 3, 6, 12, 24, 48, -1};
// Used only when the smoothing box is still empty, which is on the constructor's first setLanguage
// call; later calls keep whatever index the user chose.
constexpr int DefaultSmoothingIndex = 3; // 1/6 octave

// The label starts without text: setLanguage fills it in from the recorded pair, so a caption made
// here shows nothing until that call.
QLabel* caption(QWidget* parent, QBoxLayout* row,
                std::vector<std::pair<QWidget*, const Bilingual*>>& captions,
                const Bilingual& text) {
    auto* label = new QLabel(parent);
    row->addWidget(label);
    captions.emplace_back(label, &text);
    return label;
}

// Works for QPushButton and QCheckBox alike, since setLanguage sets text on anything that casts to
// QAbstractButton.
template <class Button>
Button* button(QWidget* parent, QBoxLayout* row,
               std::vector<std::pair<QWidget*, const Bilingual*>>& captions,
               const Bilingual& text) {
    auto* b = new Button(parent);
    row->addWidget(b);
    captions.emplace_back(b, &text);
    return b;
}

} // namespace

MeasurePanel::View::View(Parts parts) : parts_(std::move(parts)) {
    setObjectName(QStringLiteral("MeasurePanel"));
    // Callers that supply confirm or chooseFile keep their own; only empty ones get these dialog
    // defaults. Cancel is the default button, so only an explicit Ok lets sound play.
    if (!parts_.confirm)
        parts_.confirm = [this](const Bilingual& question) {
            return QMessageBox::warning(this, text(texts::Mode), text(question),
                                        QMessageBox::Ok | QMessageBox::Cancel,
                                        QMessageBox::Cancel) == QMessageBox::Ok;
        };
    if (!parts_.chooseFile)
        parts_.chooseFile = [this](bool save) {
            // A cancelled dialog returns an empty QString, which callers take as no file chosen.
            const QString filter = QStringLiteral("*.txt");
            return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                        : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
        };

    // Four short rows rather than two long ones: on a small screen the
    // graph area is narrow, and a row wider than it would widen the window.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 0, 4, 0);
    rows->setSpacing(1);
    const auto row = [rows] {
        auto* r = new QHBoxLayout;
        r->setSpacing(4);
        rows->addLayout(r);
        return r;
    };

    QHBoxLayout* sound = row();
    caption(this, sound, captions_, texts::Output);
    // Device names run long; the boxes share what room the row has rather
    // than widening the window to fit them.
    auto* output = new ComboBox(this);
    output->setWidthInCharacters(8);
    output_ = output;
    // Both device boxes get stretch 1, so they split the row's spare width equally.
    sound->addWidget(output_, 1);
    caption(this, sound, captions_, texts::Input);
    auto* input = new ComboBox(this);
    input->setWidthInCharacters(8);
    input_ = input;
    sound->addWidget(input_, 1);
    caption(this, sound, captions_, texts::Level);
    level_ = new QDoubleSpinBox(this);
    // Matches the meter's −60 to 0 range, so the level set here and the peak read back share one
    // scale.
    level_->setRange(-60.0, 0.0);
    level_->setDecimals(0);
    level_->setValue(measure::DefaultLevelDbfs);
    level_->setSuffix(QStringLiteral(" dBFS"));
    sound->addWidget(level_);
    caption(this, sound, captions_, texts::Sweep);
    sweep_ = new QDoubleSpinBox(this);
    sweep_->setRange(measure::ShortestSweepSeconds, measure::LongestSweepSeconds);
    sweep_->setDecimals(1);
    sweep_->setValue(measure::DefaultSweepSeconds);
    sweep_->setSuffix(QStringLiteral(" s"));
    sound->addWidget(sweep_);
    caption(this, sound, captions_, texts::Averages);
    averages_ = new QSpinBox(this);
    // At least one sweep is always taken.
    averages_->setRange(1, measure::MeasureSettings::MostAverages);
    sound->addWidget(averages_);

    QHBoxLayout* run = row();
    caption(this, run, captions_, texts::Smoothing);
    smoothing_ = new ComboBox(this);
    run->addWidget(smoothing_);
    check_ = button<QPushButton>(this, run, captions_, texts::CheckLevel);
    meter_ = new QProgressBar(this);
    meter_->setObjectName(QStringLiteral("MeasureMeter"));
    // Whole decibels; checkLevel clamps the peak into this range, and −60 shows an empty bar.
    meter_->setRange(-60, 0);
    meter_->setValue(-60);
    meter_->setTextVisible(false);
    meter_->setFixedWidth(60);
    run->addWidget(meter_);
    meterText_ = new QLabel(this);
    run->addWidget(meterText_);
    start_ = button<QPushButton>(this, run, captions_, texts::Start);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setFixedWidth(80);
    // Hidden until a Running guard shows it for the length of a sound.
    progress_->setVisible(false);
    run->addWidget(progress_);
    run->addStretch(1);

    QHBoxLayout* kept = row();
    auto* list = new ComboBox(this);
    list->setWidthInCharacters(10);
    list_ = list;
    kept->addWidget(list_);
    name_ = new QLineEdit(this);
    kept->addWidget(name_);
    shown_ = button<QCheckBox>(this, kept, captions_, texts::Shown);
    save_ = button<QPushButton>(this, kept, captions_, texts::Save);
    load_ = button<QPushButton>(this, kept, captions_, texts::Load);
    remove_ = button<QPushButton>(this, kept, captions_, texts::Remove);
    kept->addStretch(1);

    QHBoxLayout* curves = row();
    caption(this, curves, captions_, texts::OutputEq);
    eqOutput_ = new ComboBox(this);
    for (const std::string& name : chain::OutputNames())
        eqOutput_->addItem(QtText(name));
    curves->addWidget(eqOutput_);
    predicted_ = button<QCheckBox>(this, curves, captions_, texts::Predicted);
    predicted_->setObjectName(QStringLiteral("MeasurePredicted"));
    trueResponse_ = button<QCheckBox>(this, curves, captions_, texts::TrueResponse);
    trueResponse_->setObjectName(QStringLiteral("MeasureTrueResponse"));
    fit_ = button<QPushButton>(this, curves, captions_, texts::FitEq);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("MeasureStatus"));
    status_->setWordWrap(true);
    // Ignored width lets a long message or error wrap inside the room the row gives instead of
    // widening it.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    curves->addWidget(status_, 1);

    // The switch sits in the graph's row of groups, before its spectrum
    // group; the panel goes between that row and the graph.
    toggle_ = new QPushButton(parts_.graphFrame);
    toggle_->setObjectName(QStringLiteral("MeasureModeBtn"));
    toggle_->setCheckable(true);
    captions_.emplace_back(toggle_, &texts::Mode);
    // With no box layout on the frame, or none as its first item, the switch is not placed in any
    // row. Inserting at count − 1 puts it before the row's last widget: in a row of three it goes
    // to index 2.
    auto* frameLayout = qobject_cast<QBoxLayout*>(parts_.graphFrame->layout());
    auto* groups =
        frameLayout ? qobject_cast<QBoxLayout*>(frameLayout->itemAt(0)->layout()) : nullptr;
    if (groups)
        groups->insertWidget(groups->count() - 1, toggle_);
    if (frameLayout)
        frameLayout->insertWidget(1, this);
    // Parents the panel to the graph frame even when no box layout was found, so the frame owns it
    // either way.
    setParent(parts_.graphFrame);
    setVisible(false);

    // setOpen sets the switch again, but its open == open_ check stops the second call from
    // looping.
    connect(toggle_, &QPushButton::toggled, this, [this](bool on) { setOpen(on); });
    connect(check_, &QPushButton::clicked, this, [this] { checkLevel(); });
    connect(start_, &QPushButton::clicked, this, [this] { startMeasuring(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { showCurrent(); });
    connect(name_, &QLineEdit::editingFinished, this, [this] { currentEdited(); });
    connect(shown_, &QCheckBox::toggled, this, [this] { currentEdited(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveCurrent(); });
    connect(load_, &QPushButton::clicked, this, [this] { loadFile(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeCurrent(); });
    connect(fit_, &QPushButton::clicked, this, [this] { fit(); });
    // Each option that changes what is drawn only redraws the curves.
    for (QCheckBox* option : {predicted_, trueResponse_})
        connect(option, &QCheckBox::toggled, this, [this] { updateCurves(); });
    connect(eqOutput_, &QComboBox::currentIndexChanged, this, [this] { updateCurves(); });
    // A drag edits many times a second, and each edit also redraws: the
    // curves that follow the EQ are computed once for all of them.
    if (parts_.host != nullptr)
        parts_.host->watchRepaints(
            this, [this] { scheduleCurves(); }, [this](Tag, int) { scheduleCurves(); });

    // language_ still holds its default here, so this call fills every caption and the smoothing
    // list for the first time.
    setLanguage(language_);
    showCurrent();
}

// Setting stopAsked_ makes any later progress check ask the sound to stop. The overlays named in
// drawn_ are removed so no curve outlives the panel.
MeasurePanel::View::~View() {
    stopAsked_ = true;
    delete toggle_;
    for (const QString& name : drawn_)
        parts_.overlays->remove(name);
}

// Picks the caption's string for the current language and converts it with QtText.
QString MeasurePanel::View::text(const Bilingual& caption) const {
    return QtText(caption.in(language_));
}

void MeasurePanel::View::setLanguage(Language language) {
    language_ = language;
    // Widgets that are neither a label nor a button are skipped.
    for (const auto& [widget, caption] : captions_) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text(*caption));
        else if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->setText(text(*caption));
    }
    // The list order does not depend on the language, so an index picked before the rebuild still
    // names the same fraction: 1/12 at index 4 stays at index 4.
    const int chosen = smoothing_->count() > 0 ? smoothing_->currentIndex() : DefaultSmoothingIndex;
    smoothing_->clear();
    for (const int fraction : SmoothingFractions) {
        const QString item = fraction == 0    ? text(texts::NoSmoothing)
                             : fraction == -1 ? text(texts::Psychoacoustic)
                                              : QStringLiteral("1/%1").arg(fraction);
        // The item data is the fraction that startMeasuring reads back: 0 for none, −1 for
        // psychoacoustic, otherwise the octave divisor.
        smoothing_->addItem(item, fraction);
    }
    smoothing_->setCurrentIndex(chosen);
    // An empty English lead means no status has been shown yet, so there is nothing to translate.
    if (!statusLead_.english.empty())
        showStatus(statusLead_, statusDetail_);
}

// The lead and detail are kept for setLanguage. Only the lead is translated; the detail, such as
// an error or a measurement's name, is appended as it stands.
void MeasurePanel::View::showStatus(const Bilingual& lead, const std::string& detail) {
    statusLead_ = lead;
    statusDetail_ = detail;
    status_->setText(text(lead) + QtText(detail));
}

// Closing asks a running sound to stop. Opening refreshes the devices only when nothing runs,
// because a running sound holds pointers into outputs_ and inputs_, and a refill would replace
// them.
void MeasurePanel::View::setOpen(bool open) {
    if (open == open_)
        return;
    open_ = open;
    if (!open)
        stopAsked_ = true;
    else if (!running_)
        fillDevices();
    setVisible(open);
    // Keeps the switch in step when the panel is opened from outside; when the switch itself
    // called, it already matches.
    if (toggle_->isChecked() != open)
        toggle_->setChecked(open);
    // Redraws so that the overlays follow the open state.
    updateCurves();
}

MeasurePanel::MeasurePanel(Parts parts) : view_(new View(std::move(parts))) {}

MeasurePanel::~MeasurePanel() {
    delete view_;
}

void MeasurePanel::setLanguage(Language language) {
    view_->setLanguage(language);
}

void MeasurePanel::setOpen(bool open) {
    view_->setOpen(open);
}

void MeasurePanel::add(Measurement measurement) {
    view_->addMeasurement(std::move(measurement));
}

// showCurrent runs again so the Fit EQ button follows whether an action is set.
void MeasurePanel::setFitAction(FitAction action) {
    view_->fitAction_ = std::move(action);
    view_->showCurrent();
}

const Measurement* MeasurePanel::current() const {
    return view_->current();
}

// Returns null once the graph frame has deleted the View.
QWidget* MeasurePanel::widget() const {
    return view_;
}

} // namespace kdsp
