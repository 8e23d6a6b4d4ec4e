/*
 * Builds the ring-out dialog and drives a RingOut with it. The constructor lays out the choice
 * fields, the buttons, the cut list and the status. It keeps each caption label with its bilingual
 * text, so showTexts can relabel everything when the language changes. start() reads the fields
 * into a RingOutChoice, starts the run and starts the tick clock. After each tick, showRun
 * refreshes which fields are enabled, the microphone volume, the cut list and the status, and
 * takes the run's outcome once the run has stopped.
 */
#include "app/feedback/ring_out_dialog.h"

#include "app/controls/inputs.h"
#include "app/qt_text.h"
#include "model/parameter_catalogue.h"
#include "tune/eq_fit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdio>

namespace kdsp {

namespace {

// The highest microphone volume the top field offers, and the most bands the bands field offers.
constexpr int TopOfVolume = 84;
constexpr int MicBands = 20;

QString In(const Bilingual& text, Language language) {
    return QtText(text.in(language));
}

// "Band 3: 1125 Hz, -6.0 dB, Q 8.0", as the box will hold it.
Bilingual CutLine(const tune::PlacedCut& cut) {
    // Numbers as the box will hold them; the 96-character buffer is ample for three formatted
    // values, and snprintf truncates rather than overruns.
    const tune::BandValues values = tune::ValuesOf(cut.setting);
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%.0f Hz, %.1f dB, Q %.1f", values.hz, values.gainDb,
                  values.q);
    const std::string band = std::to_string(cut.band);
    return {"第 " + band + " 段: " + numbers, "Band " + band + ": " + numbers};
}

} // namespace

RingOutDialog::RingOutDialog(QWidget* parent, FeedbackEdits& edits, measure::SoundIo& sound,
                             int tickMs)
    : QDialog(parent), edits_(edits), sound_(sound), run_(edits, sound), tickMs_(tickMs),
      mic_(new ComboBox(this)), input_(new ComboBox(this)), top_(new QSpinBox(this)),
      step_(new QSpinBox(this)), bands_(new QSpinBox(this)), start_(new QPushButton(this)),
      stop_(new QPushButton(this)), volume_(new QLabel(this)), statusLabel_(new QLabel(this)),
      cuts_(new QListWidget(this)) {
    setObjectName("RingOutDialog");
    // Window-modal: the main window takes no input while the dialog is open.
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(480);
    mic_->setObjectName("RingOutMic");
    mic_->addItems({"MIC 1", "MIC 2"});
    input_->setObjectName("RingOutInput");
    input_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top_->setObjectName("RingOutTop");
    top_->setRange(1, TopOfVolume);
    step_->setObjectName("RingOutStep");
    step_->setRange(1, 10);
    bands_->setObjectName("RingOutBands");
    bands_->setRange(1, MicBands);
    // Matches the six bands that RingOutChoice starts with.
    bands_->setValue(6);
    start_->setObjectName("RingOutStart");
    stop_->setObjectName("RingOutStop");
    volume_->setObjectName("RingOutVolume");
    statusLabel_->setObjectName("RingOutStatus");
    statusLabel_->setWordWrap(true);
    cuts_->setObjectName("RingOutCuts");

    auto* form = new QFormLayout;
    const auto row = [&](QWidget* field, Bilingual caption) {
        auto* label = new QLabel(this);
        // Each caption is remembered with its text, so showTexts can set it again in another
        // language.
        captions_.emplace_back(label, std::move(caption));
        form->addRow(label, field);
    };
    row(mic_, {"话筒", "Microphone"});
    row(input_, {"声音输入 (听房间的话筒)", "Sound input (a microphone in the room)"});
    row(top_, {"最高话筒音量", "Top microphone volume"});
    row(step_, {"每步提升", "Volume step"});
    row(bands_, {"最多使用的均衡段", "Most bands to use"});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch();
    buttons->addWidget(volume_);
    auto* cutsCaption = new QLabel(this);
    captions_.emplace_back(cutsCaption, Bilingual{"放置的陷波", "Cuts placed"});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(cutsCaption);
    layout->addWidget(cuts_);
    layout->addWidget(statusLabel_);

    connect(start_, &QPushButton::clicked, this, &RingOutDialog::start);
    connect(stop_, &QPushButton::clicked, this, &RingOutDialog::stop);
    // The clock drives tick(). Only start() starts it, and only when tickMs_ is positive.
    connect(&clock_, &QTimer::timeout, this, &RingOutDialog::tick);
    status_ = {"话筒已开启时, 开始会逐步提升话筒音量, 在啸叫处放置陷波, 最后把音量放回原处.",
               "With the microphones live, Start raises the microphone volume step by step, "
               "places a cut where it howls, and puts the volume back at the end."};
    showTexts();
    showRun();
}

void RingOutDialog::setLanguage(Language language) {
    language_ = language;
    showTexts();
    showRun();
}

void RingOutDialog::open() {
    // While a run goes on, the inputs and the top volume are left alone, so inputs_ still matches
    // the combo box and the fields still show the running choice.
    if (!run_.running()) {
        inputs_ = sound_.inputs();
        input_->clear();
        for (const measure::SoundDevice& device : inputs_) {
            input_->addItem(QtText(device.description));
            // The system's default input is preselected; with several marked default, the last one
            // wins.
            if (device.isDefault)
                input_->setCurrentIndex(input_->count() - 1);
        }
        // Proposes the box's stored maximum microphone volume, limited by the field to 1 to 84. If
        // that parameter is not in the catalogue, the field keeps its value.
        if (const Parameter* top = Parameters().find("system.volume.max.mic"))
            top_->setValue(edits_.value(top->tag));
    }
    QDialog::open();
}

void RingOutDialog::start() {
    const int chosen = input_->currentIndex();
    // An empty combo box reports -1, which is caught here as no input.
    if (chosen < 0 || chosen >= static_cast<int>(inputs_.size())) {
        status_ = {"没有声音输入设备", "There is no sound input"};
        showRun();
        return;
    }
    RingOutChoice choice;
    // Index 0 is MIC 1, so adding one gives RingOut's 1-based microphone.
    choice.mic = mic_->currentIndex() + 1;
    choice.input = inputs_[static_cast<std::size_t>(chosen)];
    choice.topVolume = top_->value();
    choice.volumeStep = step_->value();
    choice.maxBands = bands_->value();
    Bilingual why;
    if (!run_.start(choice, why)) {
        status_ = why;
        showRun();
        return;
    }
    status_ = {"正在提升音量, 寻找啸叫…", "Raising the volume, listening for a howl…"};
    // With tickMs_ 0, the caller calls tick() itself.
    if (tickMs_ > 0)
        clock_.start(tickMs_);
    showRun();
}

void RingOutDialog::stop() {
    run_.stop();
    showRun();
}

void RingOutDialog::tick() {
    const bool wasRunning = run_.running();
    run_.tick();
    showRun();
    // Stops the clock when the run ended inside this tick; showRun stops it as well whenever no
    // run goes on.
    if (wasRunning && !run_.running())
        clock_.stop();
}

void RingOutDialog::reject() {
    // Esc during a run stops it instead of closing, so the outcome is shown before the dialog can
    // be closed.
    if (run_.running()) {
        stop();
        return;
    }
    QDialog::reject();
}

void RingOutDialog::showRun() {
    const bool running = run_.running();
    if (!running)
        clock_.stop();
    for (QWidget* choice :
         std::initializer_list<QWidget*>{mic_, input_, top_, step_, bands_, start_})
        choice->setEnabled(!running);
    stop_->setEnabled(running);
    volume_->setText(In({"话筒音量 ", "Microphone volume "}, language_) +
                     QString::number(edits_.value(Parameters().find("system.volume.mic")->tag)));
    cuts_->clear();
    for (const tune::PlacedCut& cut : run_.cuts())
        cuts_->addItem(In(CutLine(cut), language_));
    // An empty English outcome means no run has ended yet, so the status set by start() or the
    // constructor stays.
    if (!running && !run_.outcome().english.empty())
        status_ = run_.outcome();
    statusLabel_->setText(In(status_, language_));
}

void RingOutDialog::showTexts() {
    setWindowTitle(In({"话筒啸叫抑制", "Ring out microphones"}, language_));
    for (const auto& [label, caption] : captions_)
        label->setText(In(caption, language_));
    start_->setText(In({"开始", "Start"}, language_));
    stop_->setText(In({"停止", "Stop"}, language_));
}

} // namespace kdsp
