// kdsp measure through the private sound server: a plain loop through its
// room sink, then the simulated box playing into a room. The tests of the
// room sink take turns at it (a lock in CMakeLists.txt).
#include "box_processes.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/smoothing.h"
#include "sound_pair.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::runKdsp;
using test::SoundPair;

class MeasureOnSoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = test::WhyNoPrivateSoundServer(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // The response measured from `out` to `in`, smoothed by `smooth`.
    measure::FrequencyResponse measured(const QString& out, const QString& in,
                                        const QString& smooth = "none") {
        const QString file = folder.filePath("measured.txt");
        QFile::remove(file);
        // The simulated box's sound path grows slow on a loaded machine (up
        // to two seconds seen): a long tail leaves room for it.
        const auto run = runKdsp({"measure", "--out", out, "--in", in, "--sweep", "1", "--smooth",
                                  smooth, "--tail", "6", "-o", file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return read(file);
    }

    // The simulated box is a process of its own on a loaded machine: a late
    // block leaves a gap in its sound. A measurement counts once the next
    // one agrees with it within 0.3 dB from 50 Hz to 16 kHz.
    measure::FrequencyResponse settled(const QString& out, const QString& in) {
        measure::FrequencyResponse last = measured(out, in, "1/6");
        for (int attempt = 0; attempt < 4; ++attempt) {
            const measure::FrequencyResponse next = measured(out, in, "1/6");
            if (next.hz != last.hz)
                return next;
            double apart = 0.0;
            for (std::size_t i = 0; i < next.size(); ++i)
                if (next.hz[i] >= 50.0 && next.hz[i] <= 16000.0)
                    apart = std::max(apart, std::abs(next.db[i] - last.db[i]));
            if (apart < 0.3)
                return next;
            last = next;
        }
        ADD_FAILURE() << "no two measurements in a row agreed: the box's sound keeps breaking up";
        return last;
    }

    static measure::FrequencyResponse read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        std::string error;
        const auto response = measure::ParseResponseText(file.readAll().toStdString(), error);
        EXPECT_TRUE(response) << error;
        return response.value_or(measure::FrequencyResponse{});
    }

    QTemporaryDir folder;
};

TEST_F(MeasureOnSoundServer, ALoopThroughTheRoomSinkIsFlat) {
    const auto loop = measured("Room", "Microphone");
    ASSERT_FALSE(loop.empty());
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (loop.hz[i] >= 30.0 && loop.hz[i] <= 16000.0) {
            EXPECT_NEAR(loop.db[i], 0.0, 0.1) << loop.hz[i] << " Hz";
        }
    }
}

TEST_F(MeasureOnSoundServer, AnInputThatHearsNothingFailsAndWritesNothing) {
    const SoundPair elsewhere("kdsp_measure_elsewhere");
    ASSERT_TRUE(elsewhere.loaded());
    const QString file = folder.filePath("silent.txt");
    const auto run = runKdsp(
        {"measure", "--out", "Room", "--in", elsewhere.source(), "--sweep", "0.5", "-o", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("kdsp: measure: the input heard nothing"))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// The simulated box plays its music input into a room of the test's own,
// so these tests need no turn at the server's room sink and run beside
// everything else.
class SimulatedBoxOnSoundServer : public MeasureOnSoundServer {
protected:
    void SetUp() override {
        MeasureOnSoundServer::SetUp();
        if (IsSkipped())
            return;
        // Named after the test: the tests of this fixture run at once.
        const QString name =
            QString("kdsp_%1_")
                .arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        music.emplace(name + "music");
        room.emplace(name + "room");
        ASSERT_TRUE(music->loaded());
        ASSERT_TRUE(room->loaded());
    }

    QStringList audio() const {
        return {"--audio", "--audio-in", music->source(), "--audio-out", room->sink()};
    }
    measure::FrequencyResponse settledThroughTheBox() {
        return settled(music->sink(), room->source());
    }

    std::optional<SoundPair> music;
    std::optional<SoundPair> room;
};

// Measured with and without a room, the difference is the room's own file.
TEST_F(SimulatedBoxOnSoundServer, TheBoxAndItsRoomComeBackAsTheyAre) {
    measure::FrequencyResponse box;
    {
        BoxSimProcess sim(audio());
        ASSERT_TRUE(sim.started());
        box = settledThroughTheBox();
    }
    const QString roomFile = QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/living_room.txt");
    BoxSimProcess sim(audio() << "--room" << roomFile);
    ASSERT_TRUE(sim.started());
    const auto boxAndRoom = settledThroughTheBox();
    ASSERT_EQ(box.hz, boxAndRoom.hz);
    const auto roomResponse = measure::Interpolate(
        measure::Smooth(read(roomFile), *measure::ParseSmoothing("1/6")), box.hz);
    for (std::size_t i = 0; i < box.size(); ++i) {
        if (box.hz[i] >= 50.0 && box.hz[i] <= 16000.0) {
            EXPECT_NEAR(boxAndRoom.db[i] - box.db[i], roomResponse.db[i], 1.0)
                << box.hz[i] << " Hz";
        }
    }
}

// A band set on the box shows in the next measurement, and only there.
TEST_F(SimulatedBoxOnSoundServer, ABandSetOnTheBoxShowsInTheNextMeasurement) {
    BoxSimProcess sim(audio());
    ASSERT_TRUE(sim.started());
    const auto before = settledThroughTheBox();

    QStringList set{"box", "--tcp", sim.tcpEndpoint(), "set"};
    for (const QString side : {"left", "right"}) {
        const QString band = "music." + side + ".eq.5.";
        set << band + "type"
            << "PEQ" << band + "freq"
            << "1000Hz" << band + "gain"
            << "6dB" << band + "q"
            << "2";
    }
    const auto written = runKdsp(set);
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    const auto withBand = settledThroughTheBox();
    EXPECT_NEAR(measure::LevelAt(withBand, 1000.0) - measure::LevelAt(before, 1000.0), 6.0, 1.0);
    for (const double hz : {100.0, 10000.0})
        EXPECT_NEAR(measure::LevelAt(withBand, hz) - measure::LevelAt(before, hz), 0.0, 0.5)
            << hz << " Hz";
}

} // namespace
} // namespace kdsp

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
