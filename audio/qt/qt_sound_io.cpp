/*
 * Runs the system's sound devices through Qt Multimedia for measuring. Devices are listed and
 * looked up by id, and each is opened in a format at the requested rate: float or 16-bit, in the
 * fewest channels it allows. playAndRecord writes the signal and trailing silence into every
 * channel of the output, starts playing once the input delivers its first sound, and collects the
 * input's first channel in a local event loop. That loop ends when the recording is whole or on
 * the first failure, removed device, cancelled progress or timeout. record returns a stream that
 * the caller polls, which decodes whole frames and keeps any cut frame for the next call.
 */
#include "audio/qt/qt_sound_io.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace kdsp::audio {

namespace {

// How long past the expected end a run waits for the input's last samples.
constexpr int GraceMilliseconds = 5000;
// How often a run checks that its devices are still present and reports progress.
constexpr int ProgressMilliseconds = 100;

// Each device with its id and description, flagged when its id matches `fallback`, the system's
// default.
std::vector<measure::SoundDevice> listed(const QList<QAudioDevice>& devices,
                                         const QAudioDevice& fallback) {
    std::vector<measure::SoundDevice> out;
    for (const QAudioDevice& device : devices)
        out.push_back({device.id().toStdString(), device.description().toStdString(),
                       device.id() == fallback.id()});
    return out;
}

// Devices are matched by id alone. Callers look a device up again each time, because the system's
// list may have changed since it was shown.
std::optional<QAudioDevice> find(const QList<QAudioDevice>& devices, const std::string& id) {
    const auto found = std::ranges::find_if(
        devices, [&](const QAudioDevice& d) { return d.id().toStdString() == id; });
    if (found == devices.end())
        return std::nullopt;
    return *found;
}

// A format of `rate` the device takes, float or 16-bit, in as few channels
// as it allows; nothing, with the reason, when it will not run at `rate`.
std::optional<QAudioFormat> formatFor(const QAudioDevice& device, int rate, const char* kind,
                                      std::string& error) {
    // Float is tried before Int16, so a device that takes both gets float. The channel count is
    // the device's minimum but never below one.
    const int channels = std::max(1, device.minimumChannelCount());
    for (const auto sample : {QAudioFormat::Float, QAudioFormat::Int16}) {
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(channels);
        format.setSampleFormat(sample);
        if (device.isFormatSupported(format))
            return format;
    }
    // The device's preferred rate is named only when it differs from the rate asked for.
    const int preferred = device.preferredFormat().sampleRate();
    error = std::string("the ") + kind + " device '" + device.description().toStdString() +
            "' does not run at " + std::to_string(rate) + " Hz" +
            (preferred != rate ? " (it runs at " + std::to_string(preferred) + " Hz)" : "") +
            "; measuring needs " + std::to_string(rate) + " Hz";
    return std::nullopt;
}

// The buffer starts as zero bytes, so the `silence` frames after the signal stay zero in both
// formats. Each sample goes into every channel. Int16 samples are clipped to -1..1 and scaled by
// 32767 with rounding: 0.5 gives 16383.5, which rounds to 16384.
QByteArray encoded(std::span<const float> signal, std::size_t silence, const QAudioFormat& format) {
    const int channels = format.channelCount();
    const auto frames = signal.size() + silence;
    QByteArray bytes(static_cast<qsizetype>(frames) * format.bytesPerFrame(), '\0');
    char* out = bytes.data();
    for (std::size_t i = 0; i < signal.size(); ++i) {
        for (int c = 0; c < channels; ++c) {
            if (format.sampleFormat() == QAudioFormat::Float) {
                std::memcpy(out, &signal[i], sizeof(float));
                out += sizeof(float);
            } else {
                const auto sample = static_cast<std::int16_t>(
                    std::lround(std::clamp(signal[i], -1.0f, 1.0f) * 32767.0f));
                std::memcpy(out, &sample, sizeof sample);
                out += sizeof sample;
            }
        }
    }
    return bytes;
}

// The first channel of whole frames of `bytes`, appended to `samples`.
void decode(const QByteArray& bytes, const QAudioFormat& format, std::vector<float>& samples) {
    // Only the first sample of each frame is read. A trailing partial frame is skipped, so callers
    // must keep those bytes themselves. Int16 is divided by 32768, so -32768 gives exactly -1.0.
    const int frame = format.bytesPerFrame();
    const char* in = bytes.constData();
    for (qsizetype at = 0; at + frame <= bytes.size(); at += frame) {
        if (format.sampleFormat() == QAudioFormat::Float) {
            float sample = 0.0f;
            std::memcpy(&sample, in + at, sizeof sample);
            samples.push_back(sample);
        } else {
            std::int16_t sample = 0;
            std::memcpy(&sample, in + at, sizeof sample);
            samples.push_back(static_cast<float>(sample) / 32768.0f);
        }
    }
}

// An empty result means no failure. An underrun is not treated as one, since an input that briefly
// has nothing to give is not broken.
std::string failureOf(QAudio::Error error) {
    switch (error) {
    case QAudio::OpenError:
        return "could not be opened";
    case QAudio::IOError:
        return "stopped delivering sound (was it unplugged?)";
    case QAudio::FatalError:
        return "failed";
    case QAudio::NoError:
    case QAudio::UnderrunError:
        break;
    }
    return {};
}

// An input recording on the event loop's thread, taken by polling.
class QtSoundStream : public measure::SoundStream {
public:
    QtSoundStream(const QAudioDevice& device, const QAudioFormat& format, std::string description)
        : id_(device.id()), format_(format), source_(device, format),
          description_(std::move(description)) {
        // Half a second of room: whoever takes the sound may be late.
        source_.setBufferSize(format.bytesForDuration(500000));
        // May return null. started() reports that, and the constructor does not.
        stream_ = source_.start();
        // Removal is only flagged here. The next take() reports it.
        QObject::connect(&devices_, &QMediaDevices::audioInputsChanged, [this] {
            if (!find(QMediaDevices::audioInputs(), id_.toStdString()))
                gone_ = true;
        });
    }
    ~QtSoundStream() override { source_.stop(); }

    bool started(std::string& error) {
        if (stream_ != nullptr && source_.error() == QAudio::NoError)
            return true;
        error = "the sound input device '" + description_ + "' " + failureOf(QAudio::OpenError);
        return false;
    }

    bool take(std::vector<float>& samples, std::string& error) override {
        if (gone_) {
            error = "the sound input device '" + description_ + "' went away";
            return false;
        }
        // A source that stopped delivering reports its error here rather than returning no
        // samples.
        if (const std::string why = failureOf(source_.error()); !why.empty()) {
            error = "the sound input device '" + description_ + "' " + why;
            return false;
        }
        // Bytes of a frame cut at the end stay in partial_ for the next call. For example, with
        // 8-byte frames and 20 bytes gathered, 16 are decoded and 4 are kept.
        partial_ += stream_->readAll();
        const qsizetype whole = partial_.size() - partial_.size() % format_.bytesPerFrame();
        decode(partial_.first(whole), format_, samples);
        partial_.remove(0, whole);
        return true;
    }

private:
    QByteArray id_;
    QAudioFormat format_;
    QAudioSource source_;
    std::string description_;
    QMediaDevices devices_;
    QIODevice* stream_ = nullptr;
    QByteArray partial_;
    bool gone_ = false;
};

} // namespace

// Returns null with `error` set when the device is gone, will not run at `rate`, or does not
// start.
std::unique_ptr<measure::SoundStream> QtSoundIo::record(const measure::SoundDevice& input, int rate,
                                                        std::string& error) {
    const auto device = find(QMediaDevices::audioInputs(), input.id);
    if (!device) {
        error = "the sound input device '" + input.description + "' is gone";
        return nullptr;
    }
    const auto format = formatFor(*device, rate, "input", error);
    if (!format)
        return nullptr;
    auto stream = std::make_unique<QtSoundStream>(*device, *format, input.description);
    if (!stream->started(error))
        return nullptr;
    return stream;
}

std::vector<measure::SoundDevice> QtSoundIo::outputs() {
    return listed(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput());
}

std::vector<measure::SoundDevice> QtSoundIo::inputs() {
    return listed(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput());
}

std::optional<std::vector<float>>
QtSoundIo::playAndRecord(const measure::SoundDevice& output, const measure::SoundDevice& input,
                         std::span<const float> signal, std::size_t recordLength, int rate,
                         const Progress& progress, std::string& error) {
    const auto outDevice = find(QMediaDevices::audioOutputs(), output.id);
    const auto inDevice = find(QMediaDevices::audioInputs(), input.id);
    // When both devices are missing, the message names the output.
    if (!outDevice || !inDevice) {
        error = "the sound " + std::string(outDevice ? "input" : "output") + " device '" +
                (outDevice ? input : output).description + "' is gone";
        return std::nullopt;
    }
    const auto outFormat = formatFor(*outDevice, rate, "output", error);
    // The input is checked only when the output passed, so `error` holds the first reason.
    const auto inFormat = outFormat ? formatFor(*inDevice, rate, "input", error) : std::nullopt;
    if (!outFormat || !inFormat)
        return std::nullopt;

    std::vector<float> recorded;
    recorded.reserve(recordLength);
    QEventLoop loop;
    // Keeps the first reason only and ends the loop with status 1.
    const auto fail = [&](const std::string& why) {
        if (error.empty())
            error = why;
        loop.exit(1);
    };

    QAudioSource source(*inDevice, *inFormat);
    QIODevice* stream = source.start();
    if (stream == nullptr || source.error() != QAudio::NoError) {
        error =
            "the sound input device '" + input.description + "' " + failureOf(QAudio::OpenError);
        return std::nullopt;
    }
    // The signal is followed by recordLength frames of silence. This keeps the output playing
    // quietly for as long as the recording may still run after the signal ends.
    QByteArray played = encoded(signal, recordLength, *outFormat);
    QBuffer playing(&played);
    playing.open(QIODevice::ReadOnly);
    QAudioSink sink(*outDevice, *outFormat);
    // No earlier text may remain in `error`: fail() keeps only the first reason, and an empty
    // error is what lets the loop run.
    error.clear();
    // The sink starts with the input's first sound: a device starts when it
    // gets round to it, and an input that started after the output would
    // miss the start of the signal.
    bool playingStarted = false;
    const auto startPlaying = [&] {
        playingStarted = true;
        sink.start(&playing);
        if (sink.error() != QAudio::NoError)
            fail("the sound output device '" + output.description + "' " + failureOf(sink.error()));
    };
    QObject::connect(stream, &QIODevice::readyRead, &loop, [&] {
        if (!playingStarted)
            startPlaying();
        // The first read also starts the sink, so the recording begins before the signal does.
        decode(stream->readAll(), *inFormat, recorded);
        // Status 0 is the only way the loop ends with success.
        if (recorded.size() >= recordLength)
            loop.exit(0);
    });
    QObject::connect(&source, &QAudioSource::stateChanged, &loop, [&] {
        if (const std::string why = failureOf(source.error()); !why.empty())
            fail("the sound input device '" + input.description + "' " + why);
    });
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&] {
        if (const std::string why = failureOf(sink.error()); !why.empty())
            fail("the sound output device '" + output.description + "' " + why);
    });
    QMediaDevices devices;
    const auto checkPresent = [&] {
        if (!find(QMediaDevices::audioOutputs(), output.id))
            fail("the sound output device '" + output.description + "' went away");
        else if (!find(QMediaDevices::audioInputs(), input.id))
            fail("the sound input device '" + input.description + "' went away");
    };
    QObject::connect(&devices, &QMediaDevices::audioOutputsChanged, &loop, checkPresent);
    QObject::connect(&devices, &QMediaDevices::audioInputsChanged, &loop, checkPresent);
    QTimer ticks;
    // A progress callback that returns false cancels the run as "stopped".
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        // The lists change before, or without, the signals above reaching
        // this loop; and the sound server moves a removed sink's sound to
        // another output, where the sweep must not go on playing.
        checkPresent();
        if (progress &&
            !progress(static_cast<double>(recorded.size()) / static_cast<double>(recordLength)))
            fail("stopped");
    });
    ticks.start(ProgressMilliseconds);
    // The run's nominal length in milliseconds. For example, 48000 signal samples and 96000
    // recorded samples at 48000 Hz give 3000 ms, so the timeout fires at 8000 ms.
    const auto expected =
        static_cast<int>((signal.size() + recordLength) * 1000 / static_cast<std::size_t>(rate));
    QTimer::singleShot(expected + GraceMilliseconds, &loop, [&] {
        fail("the sound input device '" + input.description + "' delivered " +
             std::to_string(recorded.size() * 1000 / static_cast<std::size_t>(rate)) + " of " +
             std::to_string(recordLength * 1000 / static_cast<std::size_t>(rate)) + " ms in time");
    });
    // Status 1 comes from fail(). Status 0 comes from a whole recording or from the program
    // quitting, which the check below tells apart.
    const int status = error.empty() ? loop.exec() : 1;
    // Both devices are stopped on every outcome before the buffer and the loop go out of scope.
    sink.stop();
    source.stop();
    // The program quitting ends every event loop at once, this one too,
    // and may do so before the recording is whole.
    if (status != 0 || recorded.size() < recordLength) {
        if (error.empty())
            error = "the recording was cut short: the program is quitting";
        return std::nullopt;
    }
    // The last read may overshoot, so the result is trimmed to exactly recordLength samples.
    recorded.resize(recordLength);
    return recorded;
}

} // namespace kdsp::audio
