// The simulated box's sound on a real sound server: a tone played into the
// simulator's input comes out of its output through the box's processing,
// and a band written to the box changes it. scripts/with-sound-server
// provides the server and scripts/test runs the suite under it; without it
// the test is skipped.
#include "box_processes.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

namespace kdsp::test {
namespace {

constexpr int Rate = 48000;
constexpr double ToneHz = 1000.0;

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A null sink and a source listening to it, loaded into the server for
// the life of the object.
class NullDevice {
public:
    explicit NullDevice(const QString& name) : sink_(name), source_(name + "_in") {
        modules_ << load({"module-null-sink", "sink_name=" + sink_});
        modules_ << load(
            {"module-remap-source", "source_name=" + source_, "master=" + sink_ + ".monitor"});
    }
    ~NullDevice() {
        // The source first: it goes by itself when its sink does.
        for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
            QProcess pactl;
            pactl.start(Tool("pactl"), {"unload-module", *it});
            pactl.waitForFinished(10000);
        }
    }
    bool loaded() const { return !modules_.contains(QString()); }
    QString sink() const { return sink_; }
    QString source() const { return source_; }

private:
    static QString load(const QStringList& arguments) {
        QProcess pactl;
        pactl.start(Tool("pactl"), QStringList{"load-module"} << arguments);
        if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
            return {};
        return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    }

    QString sink_;
    QString source_;
    QStringList modules_;
};

class SoundE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a tone on a user's own speakers.
        if (qEnvironmentVariable("KDSP_SOUND_SERVER") != QLatin1String("private"))
            GTEST_SKIP() << "needs the private sound server: run under scripts/with-sound-server";
        for (const char* tool : {"pactl", "paplay", "parecord"}) {
            if (Tool(tool).isEmpty())
                GTEST_SKIP() << tool << " (pulseaudio-utils) is not installed";
        }
    }
    void TearDown() override {
        for (QProcess* p : {&player, &recorder}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    // Plays a quiet stereo tone into `sink` for a minute, or until the test ends.
    bool play(const QString& sink) {
        const QString path = folder.filePath("tone.raw");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        std::vector<std::int16_t> samples(2 * Rate * 60);
        for (std::size_t i = 0; i < samples.size() / 2; ++i) {
            const double t = static_cast<double>(i) / Rate;
            const auto v = static_cast<std::int16_t>(
                std::lround(1000.0 * std::sin(2.0 * std::numbers::pi * ToneHz * t)));
            samples[2 * i] = samples[2 * i + 1] = v;
        }
        file.write(reinterpret_cast<const char*>(samples.data()),
                   static_cast<qint64>(samples.size() * sizeof(std::int16_t)));
        file.close();
        player.start(Tool("paplay"), {"--raw", "--format=s16le", "--rate=48000", "--channels=2",
                                      "--device=" + sink, path});
        return player.waitForStarted();
    }

    // The level in dB of the tone in the left channel of `source`, from the
    // end of two and a half seconds of recorded sound, when a change made
    // before has come through. Counted in recorded sound, not in wall time:
    // on a loaded machine the recorder may take seconds to start.
    std::optional<double> toneLevel(const QString& source) {
        const QString path = folder.filePath("recorded.raw");
        QFile::remove(path);
        recorder.start(Tool("parecord"), {"--raw", "--format=s16le", "--rate=48000", "--channels=2",
                                          "--device=" + source, path});
        if (!recorder.waitForStarted())
            return std::nullopt;
        constexpr qint64 wantedBytes = 4 * Rate * 5 / 2;
        for (int waited = 0; waited < 300 && QFileInfo(path).size() < wantedBytes; ++waited)
            QThread::msleep(100);
        recorder.terminate();
        recorder.waitForFinished();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        const std::size_t frames = static_cast<std::size_t>(bytes.size()) / 4;
        if (frames < Rate / 2)
            return std::nullopt;
        // The tone's amplitude in each 20 ms of the last half second by a
        // least-squares fit, and the median of those: a moment the server
        // drops under load does not move it.
        std::vector<double> amplitudes;
        const std::size_t block = Rate / 50;
        for (std::size_t from = frames - Rate / 2; from + block <= frames; from += block) {
            double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
            for (std::size_t i = from; i < from + block; ++i) {
                std::int16_t v;
                std::memcpy(&v, bytes.constData() + 4 * i, sizeof v);
                const double w = 2.0 * std::numbers::pi * ToneHz * static_cast<double>(i) / Rate;
                const double s = std::sin(w), c = std::cos(w), y = v / 32768.0;
                ss += s * s;
                cc += c * c;
                sc += s * c;
                ys += y * s;
                yc += y * c;
            }
            const double det = ss * cc - sc * sc;
            amplitudes.push_back(std::hypot((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det));
        }
        const auto middle = amplitudes.begin() + static_cast<std::ptrdiff_t>(amplitudes.size() / 2);
        std::nth_element(amplitudes.begin(), middle, amplitudes.end());
        return 20.0 * std::log10(std::max(amplitudes[amplitudes.size() / 2], 1e-9));
    }

    QTemporaryDir folder;
    QProcess player;
    QProcess recorder;
};

TEST_F(SoundE2eTest, ABandWrittenToTheSimulatorChangesWhatItPlays) {
    const QString tag = QString::number(QCoreApplication::applicationPid());
    NullDevice music("kdsp_music_" + tag), out("kdsp_box_out_" + tag);
    ASSERT_TRUE(music.loaded() && out.loaded()) << "pactl could not load the null sinks";
    BoxSimProcess box({"--audio", "--audio-in", music.source(), "--audio-out", out.sink()});
    ASSERT_TRUE(box.started()) << "kdsp-boxsim --audio did not start";
    const QStringList link{"box", "--tcp", box.tcpEndpoint()};
    const auto set = [&](const QString& name, const QString& value) {
        const CliRun run = runKdsp(QStringList(link) << "set" << name << value);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    };
    set("main.sing.left.eq.1.type", "PEQ");
    set("main.sing.left.eq.1.freq", "1000Hz");
    set("main.sing.left.eq.1.q", "1.0");
    set("main.sing.left.eq.1.gain", "0dB");
    ASSERT_TRUE(play(music.sink())) << "paplay did not start";

    const auto flat = toneLevel(out.source());
    ASSERT_TRUE(flat.has_value()) << "nothing recorded";
    ASSERT_GT(*flat, -60.0) << "the tone did not come through the simulator";

    set("main.sing.left.eq.1.gain", "9dB");
    const auto raised = toneLevel(out.source());
    ASSERT_TRUE(raised.has_value()) << "nothing recorded";
    EXPECT_NEAR(*raised - *flat, 9.0, 0.5);

    set("main.sing.left.mute", "on");
    const auto muted = toneLevel(out.source());
    ASSERT_TRUE(muted.has_value()) << "nothing recorded";
    EXPECT_LT(*muted, *flat - 40.0);
}

TEST_F(SoundE2eTest, ARoomAfterTheSimulatorShapesWhatItPlays) {
    const QString roomFile = QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/living_room.txt");
    QFile file(roomFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string error;
    const auto room = measure::ParseResponseText(file.readAll().toStdString(), error);
    ASSERT_TRUE(room.has_value()) << error;

    const QString tag = QString::number(QCoreApplication::applicationPid());
    NullDevice music("kdsp_music_" + tag), out("kdsp_box_out_" + tag);
    ASSERT_TRUE(music.loaded() && out.loaded()) << "pactl could not load the null sinks";
    ASSERT_TRUE(play(music.sink())) << "paplay did not start";
    const QStringList sound{"--audio", "--audio-in", music.source(), "--audio-out", out.sink()};
    std::optional<double> bare, roomed;
    {
        BoxSimProcess box(sound);
        ASSERT_TRUE(box.started()) << "kdsp-boxsim --audio did not start";
        bare = toneLevel(out.source());
    }
    {
        BoxSimProcess box(QStringList(sound) << "--room" << roomFile);
        ASSERT_TRUE(box.started()) << "kdsp-boxsim --audio --room did not start";
        roomed = toneLevel(out.source());
    }
    ASSERT_TRUE(bare && roomed) << "nothing recorded";
    EXPECT_NEAR(*roomed - *bare, measure::LevelAt(*room, ToneHz), 0.7);
}

} // namespace
} // namespace kdsp::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
