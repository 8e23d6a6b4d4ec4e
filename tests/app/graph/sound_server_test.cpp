// The whole capture path against a real sound server: a tone played into
// the server reaches the analyser through the system's default input.
// scripts/with-sound-server provides the server (a private PulseAudio whose
// default input listens to its only output) and scripts/test runs the suite
// under it; without it the test is skipped.
#include "audio/qt/qt_wave_input.h"
#include "audio/tone.h"
#include "tests/app/graph/graph_fixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

namespace kdsp::test {
namespace {

constexpr double BinHz = 48000.0 / 2048;

class SoundServerTest : public GraphTest {
protected:
    std::unique_ptr<audio::WaveInput> makeInput() override {
        return std::make_unique<audio::QtWaveInput>();
    }
    void TearDown() override {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
        GraphTest::TearDown();
    }

    // Plays `seconds` of a half-scale tone of `hz` into the server's output.
    bool play(double hz, int seconds) {
        const std::string path = QDir(folder.path()).filePath("tone.raw").toStdString();
        {
            const std::vector<std::uint8_t> second = audio::ToneSecond(hz, 0.5);
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < seconds; ++i)
                out.write(reinterpret_cast<const char*>(second.data()),
                          static_cast<std::streamsize>(second.size()));
        }
        player.start(QStandardPaths::findExecutable(QStringLiteral("paplay")),
                     {QStringLiteral("--raw"), QStringLiteral("--format=u8"),
                      QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                      QString::fromStdString(path)});
        return player.waitForStarted();
    }

    // The frequency of the strongest bin above the lowest three (which the
    // analyser damps), and its level.
    std::pair<double, double> peak() const {
        const auto bins = graph->analyser().bins();
        std::size_t best = 3;
        for (std::size_t k = 3; k < 1024 && k < bins.size(); ++k)
            if (dsp::Abs(bins[k]) > dsp::Abs(bins[best]))
                best = k;
        return {static_cast<double>(best) * BinHz, dsp::Abs(bins[best])};
    }

    QTemporaryDir folder;
    QProcess player;
};

TEST_F(SoundServerTest, AToneThroughTheServerPeaksAtItsFrequency) {
    // Never a tone on a user's own speakers.
    if (qEnvironmentVariable("KDSP_SOUND_SERVER") != QLatin1String("private"))
        GTEST_SKIP() << "needs the private sound server: run under scripts/with-sound-server "
                        "(scripts/test does)";
    if (!graph->analyser().audioAvailable())
        GTEST_SKIP() << "no sound input (" << graph->captureError()
                     << "); scripts/test runs this against a private PulseAudio";
    if (QStandardPaths::findExecutable(QStringLiteral("paplay")).isEmpty())
        GTEST_SKIP() << "paplay (pulseaudio-utils) is not installed";

    ASSERT_TRUE(play(1000, 20)) << "paplay did not start";
    get<QPushButton>("spectrumSwitch")->click();
    // A half-scale tone over 1024 samples stands far above any hiss.
    const bool found = pumpUntil(
        [&] {
            const auto [frequency, level] = peak();
            return level > 50 && std::abs(frequency - 1000) < BinHz;
        },
        10000);
    const auto [frequency, level] = peak();
    EXPECT_TRUE(found) << "strongest bin at " << frequency << " Hz, level " << level;
}

} // namespace
} // namespace kdsp::test
