#include "sim/qt/sim_audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kdsp {

namespace {

constexpr int Rate = 48000;
constexpr int BytesPerFrame = 4; // 16-bit stereo
// Sound the output cannot take is dropped beyond this much, so that a
// stalled output never makes the simulator's latency grow without end.
constexpr qsizetype MostPendingBytes = Rate / 2 * BytesPerFrame;
// The microphone's own noise, about 60 dB under full scale: a closed loop
// with nothing playing still has something to ring with.
constexpr float HissAmplitude = 1.7e-3f;
// Microphone sound beyond this is dropped, as for the output: the two
// inputs run on one server's clock, so it only piles up after a stall.
constexpr std::size_t MostHeardFrames = Rate / 4;

QAudioFormat StereoFormat() {
    QAudioFormat format;
    format.setSampleRate(Rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

template <typename List>
std::optional<QAudioDevice> FindDevice(const List& devices, const QAudioDevice& fallback,
                                       const QString& wanted) {
    if (wanted.isEmpty())
        return fallback.isNull() ? std::nullopt : std::optional(fallback);
    for (const QAudioDevice& device : devices) {
        if (QString::fromUtf8(device.id()) == wanted || device.description() == wanted)
            return device;
    }
    return std::nullopt;
}

float FromInt16(const char* bytes) {
    std::int16_t v;
    std::memcpy(&v, bytes, sizeof v);
    return static_cast<float>(v) / 32768.0f;
}

void ToInt16(float sample, char* bytes) {
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    const auto v = static_cast<std::int16_t>(std::lround(scaled));
    std::memcpy(bytes, &v, sizeof v);
}

} // namespace

SimAudio::SimAudio(const BoxSimulator& box, SimAudioOptions options, QObject* parent)
    : QObject(parent), box_(box), options_(std::move(options)),
      chain_(chain::ReadChainSettings(box.store())) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const QString name = options_.channels.value(static_cast<qsizetype>(i));
        channels_[i] = chain::SignalChain::outputIndex(name.toStdString());
        if (options_.room)
            rooms_.push_back(
                std::make_unique<chain::RoomFilter>(*options_.room, options_.roomDelayMs, Rate));
    }
}

SimAudio::~SimAudio() {
    if (source_)
        source_->stop();
    if (microphone_)
        microphone_->stop();
    if (sink_)
        sink_->stop();
}

bool SimAudio::start(QString& error) {
    if (channels_[0] < 0 || channels_[1] < 0) {
        error = "no such output of the box: " + options_.channels.join(", ");
        return false;
    }
    const auto in = FindDevice(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(),
                               options_.inputDevice);
    if (!in) {
        error = options_.inputDevice.isEmpty() ? "no sound input"
                                               : "no sound input '" + options_.inputDevice + "'";
        return false;
    }
    const auto out = FindDevice(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput(),
                                options_.outputDevice);
    if (!out) {
        error = options_.outputDevice.isEmpty() ? "no sound output"
                                                : "no sound output '" + options_.outputDevice + "'";
        return false;
    }
    const QAudioFormat format = StereoFormat();
    // The box runs at 48 kHz; resampling here would colour what is measured.
    if (!in->isFormatSupported(format)) {
        error = "the input '" + in->description() + "' does not take 48 kHz 16-bit stereo";
        return false;
    }
    if (!out->isFormatSupported(format)) {
        error = "the output '" + out->description() + "' does not take 48 kHz 16-bit stereo";
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(*out, format);
    sink_->setBufferSize(Rate / 5 * BytesPerFrame);
    output_ = sink_->start();
    if (output_ == nullptr || sink_->error() != QAudio::NoError) {
        error = "the output '" + out->description() + "' did not start";
        return false;
    }
    source_ = std::make_unique<QAudioSource>(*in, format);
    source_->setBufferSize(Rate / 50 * BytesPerFrame);
    input_ = source_->start();
    if (input_ == nullptr || source_->error() != QAudio::NoError) {
        error = "the input '" + in->description() + "' did not start";
        return false;
    }
    if (!options_.feedbackDevice.isEmpty() && !startMicrophone(error))
        return false;
    connect(input_, &QIODevice::readyRead, this, &SimAudio::readInput);
    // A device that goes away ends the sound, never the box on the wire.
    connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_->error() != QAudio::NoError)
            reportStop("input");
    });
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError)
            reportStop("output");
    });
    return true;
}

bool SimAudio::startMicrophone(QString& error) {
    const auto device =
        FindDevice(QMediaDevices::audioInputs(), QAudioDevice(), options_.feedbackDevice);
    if (!device) {
        error = "no sound input '" + options_.feedbackDevice + "' for the microphone";
        return false;
    }
    const QAudioFormat format = StereoFormat();
    if (!device->isFormatSupported(format)) {
        error = "the microphone's input '" + device->description() +
                "' does not take 48 kHz 16-bit stereo";
        return false;
    }
    microphone_ = std::make_unique<QAudioSource>(*device, format);
    microphone_->setBufferSize(Rate / 50 * BytesPerFrame);
    heard_ = microphone_->start();
    if (heard_ == nullptr || microphone_->error() != QAudio::NoError) {
        error = "the microphone's input '" + device->description() + "' did not start";
        return false;
    }
    connect(heard_, &QIODevice::readyRead, this, &SimAudio::readMicrophone);
    connect(microphone_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && microphone_->error() != QAudio::NoError)
            reportStop("microphone's input");
    });
    return true;
}

void SimAudio::readMicrophone() {
    micPartial_ += heard_->readAll();
    const auto frames = static_cast<std::size_t>(micPartial_.size() / BytesPerFrame);
    const char* bytes = micPartial_.constData();
    for (std::size_t i = 0; i < frames; ++i)
        micHeard_.push_back(FromInt16(bytes + i * BytesPerFrame));
    micPartial_.remove(0, static_cast<qsizetype>(frames) * BytesPerFrame);
    if (micHeard_.size() > MostHeardFrames)
        micHeard_.erase(micHeard_.begin(),
                        micHeard_.end() - static_cast<std::ptrdiff_t>(MostHeardFrames));
}

void SimAudio::takeMicrophone(std::size_t frames) {
    mic_.assign(frames, 0.0f);
    const std::size_t heard = std::min(frames, micHeard_.size());
    std::copy_n(micHeard_.begin(), heard, mic_.begin());
    micHeard_.erase(micHeard_.begin(), micHeard_.begin() + static_cast<std::ptrdiff_t>(heard));
    for (float& sample : mic_) {
        // A small linear congruential generator: the hiss needs no quality.
        hiss_ = hiss_ * 1664525u + 1013904223u;
        sample += HissAmplitude * (static_cast<float>(hiss_ >> 8) / 8388608.0f - 1.0f);
    }
}

void SimAudio::reportStop(const char* which) {
    if (reported_)
        return;
    reported_ = true;
    QTextStream(stderr) << "kdsp-boxsim: the sound " << which
                        << " stopped; the box goes on without sound\n";
}

void SimAudio::readInput() {
    partial_ += input_->readAll();
    const auto frames = static_cast<std::size_t>(partial_.size() / BytesPerFrame);
    if (frames == 0)
        return;
    if (stale_) {
        chain_.configure(chain::ReadChainSettings(box_.store()));
        stale_ = false;
    }
    left_.resize(frames);
    right_.resize(frames);
    for (std::vector<float>& out : out_)
        out.resize(frames);
    const char* bytes = partial_.constData();
    for (std::size_t i = 0; i < frames; ++i) {
        left_[i] = FromInt16(bytes + i * BytesPerFrame);
        right_[i] = FromInt16(bytes + i * BytesPerFrame + 2);
    }
    partial_.remove(0, static_cast<qsizetype>(frames) * BytesPerFrame);

    std::array<float*, 8> outputs{};
    const bool mono = channels_[0] == channels_[1];
    outputs.at(static_cast<std::size_t>(channels_[0])) = out_[0].data();
    if (!mono)
        outputs.at(static_cast<std::size_t>(channels_[1])) = out_[1].data();
    std::array<std::span<const float>, 2> mics{};
    std::span<const std::span<const float>> heard;
    if (microphone_) {
        takeMicrophone(frames);
        silent_.assign(frames, 0.0f);
        mics = {silent_, silent_};
        mics.at(static_cast<std::size_t>(options_.feedbackMic)) = mic_;
        heard = mics;
    }
    chain_.process({.musicLeft = left_, .musicRight = right_, .mics = heard}, outputs, frames);
    if (mono)
        out_[1] = out_[0];
    for (std::size_t c = 0; c < rooms_.size(); ++c)
        rooms_[c]->process(out_[c]);

    const qsizetype start = pending_.size();
    pending_.resize(start + static_cast<qsizetype>(frames) * BytesPerFrame);
    char* target = pending_.data() + start;
    for (std::size_t i = 0; i < frames; ++i) {
        ToInt16(out_[0][i], target + i * BytesPerFrame);
        ToInt16(out_[1][i], target + i * BytesPerFrame + 2);
    }
    writePending();
}

void SimAudio::writePending() {
    const qint64 written = output_->write(pending_);
    if (written > 0)
        pending_.remove(0, static_cast<qsizetype>(written));
    if (pending_.size() > MostPendingBytes) {
        const qsizetype excess = pending_.size() - MostPendingBytes;
        pending_.remove(0, excess - excess % BytesPerFrame);
    }
}

} // namespace kdsp
