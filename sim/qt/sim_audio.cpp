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
// A closed loop howls only as fast as its sound goes round: the server's
// buffers are asked to be this short (in frames), and whatever piles up
// behind them after a stall is dropped rather than played late, for the
// server's clock never lets a backlog drain.
constexpr int LoopInputFrames = Rate / 100;
constexpr int LoopOutputFrames = Rate / 10;
constexpr std::size_t MostLoopMusicFrames = Rate / 10;
// Written but not yet played: beyond this, the loop's sound is dropped. A
// loaded machine runs a shorter stream dry, and a dry stream breaks the
// loop as surely as a long one slows it.
constexpr qint64 MostQueuedLoopUs = 250000;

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
    const bool loop = !options_.feedbackDevice.isEmpty();
    sink_ = std::make_unique<QAudioSink>(*out, format);
    sink_->setBufferSize((loop ? LoopOutputFrames : Rate / 5) * BytesPerFrame);
    mostPending_ = loop ? LoopOutputFrames * BytesPerFrame : MostPendingBytes;
    output_ = sink_->start();
    if (output_ == nullptr || sink_->error() != QAudio::NoError) {
        error = "the output '" + out->description() + "' did not start";
        return false;
    }
    source_ = std::make_unique<QAudioSource>(*in, format);
    source_->setBufferSize((loop ? LoopInputFrames : Rate / 50) * BytesPerFrame);
    input_ = source_->start();
    if (input_ == nullptr || source_->error() != QAudio::NoError) {
        error = "the input '" + in->description() + "' did not start";
        return false;
    }
    if (loop && !startMicrophone(error))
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
    microphone_->setBufferSize(LoopInputFrames * BytesPerFrame);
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
    // The microphone's sound is processed as it comes: waiting for the
    // music to come too would add to the time the loop takes to go round.
    micPartial_ += heard_->readAll();
    const auto frames = static_cast<std::size_t>(micPartial_.size() / BytesPerFrame);
    if (frames == 0)
        return;
    mic_.resize(frames);
    const char* bytes = micPartial_.constData();
    for (std::size_t i = 0; i < frames; ++i) {
        // A small linear congruential generator: the hiss needs no quality.
        hiss_ = hiss_ * 1664525u + 1013904223u;
        mic_[i] = FromInt16(bytes + i * BytesPerFrame) +
                  HissAmplitude * (static_cast<float>(hiss_ >> 8) / 8388608.0f - 1.0f);
    }
    micPartial_.remove(0, static_cast<qsizetype>(frames) * BytesPerFrame);
    takeMusic(frames);
    process(frames);
}

void SimAudio::keepMusic(std::size_t frames) {
    const std::size_t kept = musicLeft_.size();
    musicLeft_.resize(kept + frames);
    musicRight_.resize(kept + frames);
    std::copy_n(left_.begin(), frames, musicLeft_.begin() + static_cast<std::ptrdiff_t>(kept));
    std::copy_n(right_.begin(), frames, musicRight_.begin() + static_cast<std::ptrdiff_t>(kept));
    if (musicLeft_.size() > MostLoopMusicFrames) {
        const auto excess = static_cast<std::ptrdiff_t>(musicLeft_.size() - MostLoopMusicFrames);
        musicLeft_.erase(musicLeft_.begin(), musicLeft_.begin() + excess);
        musicRight_.erase(musicRight_.begin(), musicRight_.begin() + excess);
    }
}

void SimAudio::takeMusic(std::size_t frames) {
    const std::size_t taken = std::min(frames, musicLeft_.size());
    const auto end = static_cast<std::ptrdiff_t>(taken);
    left_.assign(musicLeft_.begin(), musicLeft_.begin() + end);
    right_.assign(musicRight_.begin(), musicRight_.begin() + end);
    left_.resize(frames, 0.0f);
    right_.resize(frames, 0.0f);
    musicLeft_.erase(musicLeft_.begin(), musicLeft_.begin() + end);
    musicRight_.erase(musicRight_.begin(), musicRight_.begin() + end);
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
    left_.resize(frames);
    right_.resize(frames);
    const char* bytes = partial_.constData();
    for (std::size_t i = 0; i < frames; ++i) {
        left_[i] = FromInt16(bytes + i * BytesPerFrame);
        right_[i] = FromInt16(bytes + i * BytesPerFrame + 2);
    }
    partial_.remove(0, static_cast<qsizetype>(frames) * BytesPerFrame);
    if (closedLoop())
        keepMusic(frames);
    else
        process(frames);
}

void SimAudio::process(std::size_t frames) {
    if (stale_) {
        chain_.configure(chain::ReadChainSettings(box_.store()));
        stale_ = false;
    }
    for (std::vector<float>& out : out_)
        out.resize(frames);
    std::array<float*, 8> outputs{};
    const bool mono = channels_[0] == channels_[1];
    outputs.at(static_cast<std::size_t>(channels_[0])) = out_[0].data();
    if (!mono)
        outputs.at(static_cast<std::size_t>(channels_[1])) = out_[1].data();
    std::array<std::span<const float>, 2> mics{};
    std::span<const std::span<const float>> heard;
    if (closedLoop()) {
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
    // The server's stream takes whatever is written, far past the buffer
    // asked for. In a loop, sound is dropped rather than queued behind more
    // than the loop may hold; what the server asks for is no guide, for on a
    // loaded machine its asking comes late and the stream runs dry.
    if (closedLoop()) {
        const qint64 queuedUs =
            written_ * 1000000 / (Rate * BytesPerFrame) - sink_->processedUSecs();
        if (queuedUs > MostQueuedLoopUs) {
            pending_.clear();
            return;
        }
    }
    const qint64 written = output_->write(pending_);
    if (written > 0) {
        pending_.remove(0, static_cast<qsizetype>(written));
        written_ += written;
    }
    if (pending_.size() > mostPending_) {
        const qsizetype excess = pending_.size() - mostPending_;
        pending_.remove(0, excess - excess % BytesPerFrame);
    }
}

} // namespace kdsp
