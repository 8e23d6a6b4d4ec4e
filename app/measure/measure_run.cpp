/*
 * Plays sound through parts_.sound in two ways. The level check plays a second of pink noise and
 * shows the recorded peak on the meter; the measurement runs MeasureWithSweeps and keeps the
 * result as a new measurement. Both pass through ReadyToSound, which refuses while a sound runs,
 * when a device is missing, or until the first-sound warning has been accepted once. A Running
 * guard, scoped tightly around each blocking call, disables controls, shows progress and installs
 * the View as the application's event filter. Esc then sets stopAsked_, which the progress
 * callback turns into a request to stop.
 */
#include "app/measure/measure_panel_view.h"
#include "app/measure/measure_texts.h"
#include "app/qt_text.h"
#include "measure/pink_noise.h"
#include "measure/sweep_session.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace kdsp {

namespace texts = measure_texts;

namespace {

// The level check: a second of pink noise at the sweep's level, heard
// through the room, with its peak shown on the meter.
constexpr double CheckSeconds = 1.0;
// The length in samples of one period of pink noise; checkLevel repeats it to fill CheckSeconds.
constexpr std::size_t CheckPeriod = 16384;
// Below this peak the sweep would hardly stand out of a room's noise.
constexpr double QuietDbfs = -50.0;

// Largest absolute sample in decibels against a full scale of 1.0: a peak of 0.5 gives about −6.0.
// Silence or no samples gives −300 instead of the log of zero.
double PeakDbfs(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float v : samples)
        peak = std::max(peak, std::abs(v));
    return peak > 0.0f ? 20.0 * std::log10(peak) : -300.0;
}

// Keeps the device whose id was chosen before the refill. If nothing was chosen, it takes the
// first default device. Otherwise it takes index 0, or −1 when the list is empty. For example, "b"
// chosen in [a, b] keeps index 1, while a chosen id that has vanished falls back to 0 and not to
// the default.
void Fill(QComboBox* box, const std::vector<measure::SoundDevice>& devices) {
    const QString chosen = box->currentData().toString();
    box->clear();
    int index = -1;
    for (const measure::SoundDevice& device : devices) {
        const QString id = QtText(device.id);
        box->addItem(QtText(device.description), id);
        if (id == chosen || (index < 0 && device.isDefault && chosen.isEmpty()))
            index = box->count() - 1;
    }
    box->setCurrentIndex(std::max(index, devices.empty() ? -1 : 0));
}

} // namespace

void MeasurePanel::View::fillDevices() {
    outputs_ = parts_.sound->outputs();
    inputs_ = parts_.sound->inputs();
    Fill(output_, outputs_);
    Fill(input_, inputs_);
}

// Installed on the whole application only by Running, so Esc is taken from any window while sound
// plays; every other event passes on.
bool MeasurePanel::View::eventFilter(QObject*, QEvent* event) {
    if (running_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stopAsked_ = true;
        return true;
    }
    return false;
}

namespace {

// While sound plays: the buttons that would start more are off, Esc
// anywhere in the application stops it, and the progress bar shows.
class Running {
public:
    // Clears stopAsked_ so that an earlier stop or close does not end this new sound at once.
    explicit Running(MeasurePanel::View& view) : view_(view) {
        view_.running_ = true;
        view_.stopAsked_ = false;
        for (QWidget* w : controls())
            w->setEnabled(false);
        view_.progress_->setValue(0);
        view_.progress_->setVisible(true);
        qApp->installEventFilter(&view_);
    }
    // Undoes the constructor even when the guarded call throws, since it runs as the guard leaves
    // scope.
    ~Running() {
        qApp->removeEventFilter(&view_);
        view_.progress_->setVisible(false);
        for (QWidget* w : controls())
            w->setEnabled(true);
        view_.running_ = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The progress callback: shows `done` and says whether to go on.
    bool progress(double done) {
        // done runs from 0 to 1: 0.375 shows as 38 percent.
        view_.progress_->setValue(static_cast<int>(std::lround(done * 100.0)));
        return !view_.stopAsked_;
    }

private:
    // These controls could start another sound, change the devices in use or replace the device
    // lists; the list, save and fit stay usable.
    std::vector<QWidget*> controls() const {
        return {view_.check_, view_.start_, view_.output_, view_.input_, view_.load_};
    }

    MeasurePanel::View& view_;
};

} // namespace

namespace {

// The devices chosen, or the status saying which is missing.
struct Chosen {
    const measure::SoundDevice* output = nullptr;
    const measure::SoundDevice* input = nullptr;
};

// An index of −1 from an empty box, or one past the stored devices, leaves that pointer null. When
// both devices are missing, the status names the output.
Chosen ChosenDevices(MeasurePanel::View& view) {
    const int out = view.output_->currentIndex();
    const int in = view.input_->currentIndex();
    Chosen chosen;
    if (out >= 0 && out < static_cast<int>(view.outputs_.size()))
        chosen.output = &view.outputs_[static_cast<std::size_t>(out)];
    if (in >= 0 && in < static_cast<int>(view.inputs_.size()))
        chosen.input = &view.inputs_[static_cast<std::size_t>(in)];
    if (chosen.output == nullptr)
        view.showStatus(texts::NoOutputDevice);
    else if (chosen.input == nullptr)
        view.showStatus(texts::NoInputDevice);
    return chosen;
}

// The devices to sound on once nothing runs, both are chosen and the
// warning before the first sound was accepted; nothing otherwise.
std::optional<Chosen> ReadyToSound(MeasurePanel::View& view) {
    // The warning is asked once per panel: Ok sets warned_ for good, while Cancel leaves it false
    // so the next attempt asks again.
    if (view.running_)
        return std::nullopt;
    const Chosen chosen = ChosenDevices(view);
    if (chosen.output == nullptr || chosen.input == nullptr)
        return std::nullopt;
    if (!view.warned_ && !view.parts_.confirm(texts::FirstSoundWarning))
        return std::nullopt;
    view.warned_ = true;
    return chosen;
}

} // namespace

void MeasurePanel::View::checkLevel() {
    const std::optional<Chosen> ready = ReadyToSound(*this);
    if (!ready)
        return;
    const Chosen& chosen = *ready;
    // Pink noise peaks some 12 dB above its rms: so its peaks meet the
    // sweep's.
    const double rms = std::pow(10.0, (level_->value() - 12.0) / 20.0);
    const std::vector<float> period =
        measure::PeriodicPinkNoise(CheckPeriod, measure::MeasureRate, rms, 1);
    std::vector<float> noise;
    // One second at MeasureRate; whole periods are appended until that is reached, and the last
    // one is cut off by the resize.
    const auto length = static_cast<std::size_t>(CheckSeconds * measure::MeasureRate);
    while (noise.size() < length)
        noise.insert(noise.end(), period.begin(), period.end());
    noise.resize(length);

    std::string error;
    std::optional<std::vector<float>> heard;
    {
        Running running(*this);
        // The guard lives only for this block, so the controls come back before the result is
        // shown.
        heard = parts_.sound->playAndRecord(
            *chosen.output, *chosen.input, noise, length, measure::MeasureRate,
            [&](double done) { return running.progress(done); }, error);
    }
    if (!heard) {
        meter_->setValue(meter_->minimum());
        meterText_->clear();
        // A stop shows no detail; a failure shows the sound layer's error after the lead.
        showStatus(stopAsked_ ? texts::Stopped : texts::Failed, stopAsked_ ? "" : error);
        return;
    }
    const double peak = PeakDbfs(*heard);
    // The −300 floor for silence shows as −60, an empty bar.
    meter_->setValue(static_cast<int>(std::clamp(std::lround(peak), -60L, 0L)));
    // ClipLevel is a linear amplitude converted to dBFS for the comparison. A peak of −55 dBFS
    // falls below QuietDbfs and reads as too quiet.
    const Bilingual& verdict = peak >= 20.0 * std::log10(measure::ClipLevel) ? texts::LevelClipping
                               : peak < QuietDbfs                            ? texts::LevelQuiet
                                                                             : texts::LevelGood;
    meterText_->setText(QStringLiteral("%1 dBFS").arg(peak, 0, 'f', 1));
    showStatus(verdict);
}

void MeasurePanel::View::startMeasuring() {
    const std::optional<Chosen> ready = ReadyToSound(*this);
    if (!ready)
        return;
    const Chosen& chosen = *ready;

    measure::MeasureSettings settings;
    settings.sweep.rate = measure::MeasureRate;
    settings.sweep.seconds = sweep_->value();
    // The level in dBFS becomes a linear amplitude: −6 gives about 0.501.
    settings.sweep.amplitude = std::pow(10.0, level_->value() / 20.0);
    settings.averages = averages_->value();
    const int fraction = smoothing_->currentData().toInt();
    settings.smoothing.kind = fraction == 0    ? measure::Smoothing::Kind::None
                              : fraction == -1 ? measure::Smoothing::Kind::Psychoacoustic
                                               : measure::Smoothing::Kind::Octave;
    // The psychoacoustic −1 becomes 0 here, since its kind is already set.
    settings.smoothing.fraction = std::max(fraction, 0);

    showStatus(texts::Measuring);
    std::string error;
    std::optional<measure::MeasureReport> report;
    {
        Running running(*this);
        report = measure::MeasureWithSweeps(
            *parts_.sound, *chosen.output, *chosen.input, settings,
            [&](double done) { return running.progress(done); }, error);
    }
    if (!report) {
        showStatus(stopAsked_ ? texts::Stopped : texts::Failed, stopAsked_ ? "" : error);
        return;
    }
    const std::string name =
        std::string(texts::MeasurementName.in(language_)) + std::to_string(nextNumber_++);
    addMeasurement({name, std::move(report->response), true, std::nullopt});
    showStatus(texts::Done, name);
}

} // namespace kdsp
