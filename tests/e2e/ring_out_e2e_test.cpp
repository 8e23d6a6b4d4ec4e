// The console rings out the simulated box's microphone on the private sound
// server: the box's output goes round a room sink of the test's own and back
// into its microphone through that sink's monitor, so raising the
// microphone volume makes it howl for real. The room's own loop gain is
// nearly flat, so it would howl wherever the moment's noise favours; two
// boosted bands of the microphone's equaliser plant a peak, and the loop
// howls there first. The console's finder, driven through its dialog as a
// user would, must cut there on a band of its own and leave the loop stable.
#include "../app/loopback_console.h"
#include "app/console_app.h"
#include "app/feedback/ring_out_dialog.h"
#include "audio/qt/qt_sound_io.h"
#include "box_processes.h"
#include "measure/transform.h"
#include "sound_pair.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <optional>
#include <ranges>
#include <vector>

namespace kdsp::test {
namespace {

constexpr int Rate = 48000;
constexpr double PlantHz = 1000.0;
// Both planted bands at once: a peak of 24 dB over the room's flat loop.
const QStringList Plant = {"mic1.eq.1.type", "PEQ",  "mic1.eq.1.freq", "1kHz",
                           "mic1.eq.1.gain", "12dB", "mic1.eq.1.q",    "8",
                           "mic1.eq.2.type", "PEQ",  "mic1.eq.2.freq", "1kHz",
                           "mic1.eq.2.gain", "12dB", "mic1.eq.2.q",    "8"};
// With a hot microphone the planted peak howls from about 42 on, the room's
// flat loop only near the top of the bar (84): the top the finder may reach
// lies a few dB into the first and far below the second.
constexpr int StartVolume = 30;
constexpr int TopVolume = 50;
// Waits for sound on a busy machine are counted in sound heard, and only
// bounded, generously, in wall time.
constexpr int MostWaitMs = 120000;

constexpr std::size_t Window = 16384; // 0.34 s, 2.9 Hz a bin
constexpr double BinHz = static_cast<double>(Rate) / Window;

double Octaves(double a, double b) {
    return std::fabs(std::log2(a / b));
}

// The level spectrum in dB of `sound`'s last window, Hann windowed.
std::vector<double> LastSpectrumDb(const std::vector<float>& sound) {
    static measure::RealTransform transform(Window);
    std::vector<float> windowed(Window);
    const std::size_t from = sound.size() - Window;
    for (std::size_t i = 0; i < Window; ++i)
        windowed[i] = sound[from + i] *
                      static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi *
                                                              static_cast<double>(i) / Window));
    std::vector<double> db;
    for (const std::complex<double>& bin : transform.forward(windowed))
        db.push_back(20.0 * std::log10(std::abs(bin) + 1e-9));
    return db;
}

// The loudest bin within 1/12 octave of the planted peak, in dB, in the last
// window of `sound`.
double PlantLevelDb(const std::vector<float>& sound) {
    const std::vector<double> db = LastSpectrumDb(sound);
    const double edge = std::exp2(1.0 / 12.0);
    const auto first = static_cast<std::size_t>(PlantHz / edge / BinHz);
    const auto last = static_cast<std::size_t>(std::ceil(PlantHz * edge / BinHz));
    return *std::max_element(db.begin() + static_cast<std::ptrdiff_t>(first),
                             db.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// What the room's microphone hears, as it comes, for as long as it lives.
class Listener {
public:
    explicit Listener(const QString& device) {
        std::string error;
        stream_ = sound_.record({device.toStdString(), device.toStdString(), false}, Rate, error);
        error_ = error;
    }

    bool listening() const { return stream_ != nullptr; }
    const std::string& error() const { return error_; }

    // Forgets what was heard so far.
    void clear() {
        take();
        heard_.clear();
    }
    // Waits until `seconds` more of sound are heard; the sound heard.
    const std::vector<float>& hear(double seconds) {
        const std::size_t wanted = heard_.size() + static_cast<std::size_t>(seconds * Rate);
        const bool heard = QTest::qWaitFor(
            [&] {
                take();
                return heard_.size() >= wanted;
            },
            MostWaitMs);
        EXPECT_TRUE(heard) << "the room's microphone delivers no sound; " << error_;
        return heard_;
    }
    // Waits until the last window heard holds at the planted peak a level
    // `until` takes; that level, or nothing within the limit.
    std::optional<double> waitAtPlant(const std::function<bool(double)>& until) {
        std::optional<double> level;
        const bool reached = QTest::qWaitFor(
            [&] {
                take();
                if (heard_.size() < Window)
                    return false;
                const double now = PlantLevelDb(heard_);
                if (until(now))
                    level = now;
                return level.has_value();
            },
            MostWaitMs);
        return reached ? level : std::nullopt;
    }

private:
    void take() {
        std::string error;
        if (stream_ && !stream_->take(heard_, error))
            error_ = error;
    }

    audio::QtSoundIo sound_;
    std::unique_ptr<measure::SoundStream> stream_;
    std::vector<float> heard_;
    std::string error_;
};

class RingOutOnSoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = test::WhyNoPrivateSoundServer(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // The command waits while the console (and the listener) go on: a
    // console kept from its link that long would lose it. A busy machine may
    // starve the simulator past the command's patience: a box not found is
    // asked again, a few times.
    CliRun box(const QStringList& arguments) {
        CliRun run;
        for (int attempt = 0; attempt < 5 && run.status != 0 && run.status != 2; ++attempt) {
            QProcess process;
            process.start(KDSP_CLI_PATH,
                          QStringList{"box", "--tcp", sim->tcpEndpoint()} << arguments);
            if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                                 MostWaitMs)) {
                process.kill();
                process.waitForFinished();
                run = {-1, {}, "timed out"};
                continue;
            }
            run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            run.out = QString::fromUtf8(process.readAllStandardOutput());
            run.err = QString::fromUtf8(process.readAllStandardError());
        }
        return run;
    }
    // name = value lines the box answers for `pattern`.
    std::map<QString, QString> get(const QString& pattern) {
        const CliRun run = box({"get", pattern});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        std::map<QString, QString> values;
        for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
            const auto match = QRegularExpression("^(\\S+) = (\\S+)").match(line);
            if (match.hasMatch())
                values[match.captured(1)] = match.captured(2);
        }
        return values;
    }
    void setVolume(int volume) {
        const CliRun run = box({"set", "system.volume.mic", QString::number(volume)});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }

    std::unique_ptr<BoxSimProcess> sim;
};

// "1000Hz", "1.2kHz" as the command line prints a frequency.
double HzOf(const QString& text) {
    const bool kilo = text.endsWith("kHz");
    return text.left(text.size() - (kilo ? 3 : 2)).toDouble() * (kilo ? 1000.0 : 1.0);
}

TEST_F(RingOutOnSoundServer, TheConsoleCutsThePlantedHowlOnAFreeBandAndPutsTheVolumeBack) {
    // Music from a sink nothing plays into: the loop rings with the
    // microphone's own hiss only.
    const SoundPair music("kdsp_ring_out_music");
    const SoundPair room("kdsp_ring_out_room");
    ASSERT_TRUE(music.loaded() && room.loaded());
    sim = std::make_unique<BoxSimProcess>(
        QStringList{"--audio", "--audio-in", music.source(), "--audio-out", room.sink(), "--room",
                    QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/small_ktv_room.txt"), "--feedback",
                    room.source()});
    ASSERT_TRUE(sim->started()) << "kdsp-boxsim --audio --feedback did not start";
    ASSERT_EQ(box(QStringList{"set", "mic1.gain", "-3dB", "system.volume.mic",
                              QString::number(StartVolume)}
                  << Plant)
                  .status,
              0);
    const auto planted = get("mic1.eq.*");

    Listener listener(room.source());
    ASSERT_TRUE(listener.listening()) << listener.error();
    // The planted peak howls at the top volume, and dies down below it.
    listener.hear(1.0);
    const double quiet = PlantLevelDb(listener.hear(0.5));
    setVolume(TopVolume);
    ASSERT_TRUE(listener.waitAtPlant([&](double level) { return level > quiet + 40.0; }))
        << "the loop does not howl at " << PlantHz << " Hz at the top volume; " << quiet
        << " dB there before";
    // Grown until the box's limiters hold it.
    const double howl = PlantLevelDb(listener.hear(1.0));
    setVolume(StartVolume);
    ASSERT_TRUE(listener.waitAtPlant([&](double level) { return level < quiet + 10.0; }))
        << "the howl does not die down at the start volume";

    std::vector<tune::PlacedCut> cuts;
    {
        LoopbackConsole console(TcpConsoleOptions(sim->tcpEndpoint()));
        ConsoleApp& app = console.app;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.engine().online(); }, MostWaitMs))
            << "the console did not link";
        RingOutDialog& dialog = app.ringOut();
        dialog.open();
        auto* input = dialog.findChild<QComboBox*>("RingOutInput");
        ASSERT_NE(input, nullptr);
        const int microphone = input->findText(room.source());
        ASSERT_GE(microphone, 0) << "the console lists no input " << room.source().toStdString();
        input->setCurrentIndex(microphone);
        dialog.findChild<QSpinBox*>("RingOutTop")->setValue(TopVolume);
        dialog.findChild<QPushButton*>("RingOutStart")->click();
        ASSERT_TRUE(dialog.run().running()) << dialog.run().outcome().english;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.run().running(); }, 4 * MostWaitMs))
            << "the ring-out never ended";
        cuts = dialog.run().cuts();
        EXPECT_TRUE(dialog.run().outcome().english.starts_with("Done"))
            << dialog.run().outcome().english;
        // The console's paced writes reach the box after the run; the volume
        // put back is the last of them.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return get("system.volume.mic")["system.volume.mic"] ==
                       QString::number(StartVolume);
            },
            MostWaitMs))
            << "the volume was not put back";
    }

    // Cuts at the planted peak only, each on a band of its own; the user's
    // bands as they were.
    ASSERT_FALSE(cuts.empty()) << "no cut for the howl at " << PlantHz << " Hz";
    const auto bands = get("mic1.eq.*");
    for (const tune::PlacedCut& cut : cuts) {
        const QString band = QString("mic1.eq.%1.").arg(cut.band);
        SCOPED_TRACE(band.toStdString() + " at " + std::to_string(cut.hz) + " Hz");
        EXPECT_GT(cut.band, 2) << "a planted band taken";
        EXPECT_LE(Octaves(cut.hz, PlantHz), 1.0 / 12.0);
        EXPECT_EQ(bands.at(band + "type"), "PEQ");
        EXPECT_LE(Octaves(HzOf(bands.at(band + "freq")), PlantHz), 1.0 / 12.0);
        EXPECT_TRUE(bands.at(band + "gain").startsWith('-'))
            << bands.at(band + "gain").toStdString();
    }
    for (const QString& name : planted | std::views::keys) {
        if (name.startsWith("mic1.eq.1.") || name.startsWith("mic1.eq.2.")) {
            EXPECT_EQ(bands.at(name), planted.at(name)) << name.toStdString();
        }
    }

    // At the top volume again, the loop holds: the planted peak stays far
    // below its howl for seconds of sound.
    listener.clear();
    setVolume(TopVolume);
    listener.hear(1.0);
    double loudest = -1e9;
    for (int window = 0; window < 12; ++window)
        loudest = std::max(loudest, PlantLevelDb(listener.hear(0.5)));
    EXPECT_LT(loudest, howl - 30.0) << "the howl came back; " << howl << " dB before the cuts";
    std::printf("at %.0f Hz: %.1f dB quiet, %.1f dB howling, at most %.1f dB after %zu cuts\n",
                PlantHz, quiet, howl, loudest, cuts.size());
}

} // namespace
} // namespace kdsp::test
