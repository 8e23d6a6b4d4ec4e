// Tuning a room as an installer does, through the private sound server: the
// simulated box as it leaves the factory plays into a shipped room, its Main
// left equaliser is set flat, kdsp measure hears it, kdsp fit fits every band
// of Main left to flat, kdsp box restore sends the partial preset, and a
// second measurement is judged against the target.
#include "box_processes.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/smoothing.h"
#include "sound_pair.h"
#include "tune/fit_plan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::runKdsp;
using test::SoundPair;

constexpr double LowHz = 60.0;
constexpr double HighHz = 12000.0;

class FitOnSoundServer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const QString why = test::WhyNoPrivateSoundServer(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    static measure::FrequencyResponse read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        std::string error;
        const auto response = measure::ParseResponseText(file.readAll().toStdString(), error);
        EXPECT_TRUE(response) << error;
        return response.value_or(measure::FrequencyResponse{});
    }

    // The simulated box is a process of its own on a loaded machine: a late
    // block leaves a gap in its sound. A measurement counts once it agrees
    // with an earlier one within 0.3 dB at 1/6 octave (a broken one between
    // two whole ones does not make them disagree); it is left in `file`.
    measure::FrequencyResponse settled(const QString& out, const QString& in, const QString& file) {
        const auto measure = [&] {
            QFile::remove(file);
            const auto run = runKdsp(
                {"measure", "--out", out, "--in", in, "--sweep", "1", "--tail", "6", "-o", file});
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            return read(file);
        };
        const auto agree = [](const measure::FrequencyResponse& a,
                              const measure::FrequencyResponse& b) {
            if (a.hz != b.hz || a.empty())
                return false;
            const auto sa = measure::Smooth(a, tune::FitSmoothing);
            const auto sb = measure::Smooth(b, tune::FitSmoothing);
            double apart = 0.0;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a.hz[i] >= 50.0 && a.hz[i] <= 16000.0)
                    apart = std::max(apart, std::abs(sa.db[i] - sb.db[i]));
            return apart < 0.3;
        };
        std::vector<measure::FrequencyResponse> earlier{measure()};
        for (int attempt = 0; attempt < 4; ++attempt) {
            measure::FrequencyResponse next = measure();
            for (const measure::FrequencyResponse& one : earlier)
                if (agree(one, next))
                    return next;
            earlier.push_back(std::move(next));
        }
        ADD_FAILURE() << "no two measurements agreed: the box's sound keeps breaking up";
        return earlier.back();
    }

    QTemporaryDir folder;
};

// The re-measure, at the fit's 1/6-octave smoothing from 60 Hz to 12 kHz,
// reads what the fit predicted within 0.5 dB, and lies within 2 dB of the
// flat target (1.2 dB RMS), its level aligned over the points judged. Left
// out are the points where the fit deliberately stops short: a room null (a
// boost there is refused) and where more is wanted than one band may boost
// (below the Main high-pass).
TEST_P(FitOnSoundServer, AReMeasureAfterTheFitLiesCloseToTheTarget) {
    const QString roomFile = QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/") + GetParam();
    const QString stem = QFileInfo(roomFile).completeBaseName();
    const SoundPair music("kdsp_fit_music_" + stem);
    const SoundPair room("kdsp_fit_room_" + stem);
    ASSERT_TRUE(music.loaded() && room.loaded());
    // Main left alone on both channels: the right one is not fitted.
    BoxSimProcess sim({"--audio", "--audio-in", music.source(), "--audio-out", room.sink(),
                       "--audio-output", "main.left", "--room", roomFile});
    ASSERT_TRUE(sim.started());

    // Every band of Main left is the fit's: the factory's few go to 0 dB
    // first, so the measurement is of the room alone.
    const auto eq = tune::FindEq("main.left");
    ASSERT_TRUE(eq);
    QStringList flatten = {"box", "--tcp", sim.tcpEndpoint(), "set"};
    for (int band = 1; band <= eq->bandCount; ++band)
        flatten << QStringLiteral("main.sing.left.eq.%1.gain").arg(band) << QStringLiteral("0dB");
    const auto flat = runKdsp(flatten);
    ASSERT_EQ(flat.status, 0) << flat.err.toStdString();

    const QString first = folder.filePath("first.txt");
    const measure::FrequencyResponse before = settled(music.sink(), room.source(), first);
    const QString partial = folder.filePath("main-left.toml");
    const auto fit = runKdsp({"fit", first, "--output", "main.left", "-o", partial});
    ASSERT_EQ(fit.status, 0) << fit.err.toStdString();
    const auto restore = runKdsp({"box", "--tcp", sim.tcpEndpoint(), "restore", partial});
    ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
    const measure::FrequencyResponse after =
        settled(music.sink(), room.source(), folder.filePath("again.txt"));

    // The fit's own view of the first measurement says where it stops short.
    const tune::BandChoice choice = tune::ChooseBands(
        *eq, [](Tag) { return std::int32_t{0}; }, tune::FreeBands::Bypassed);
    const tune::FitLimits limits;
    const tune::FitProblem problem = tune::MakeFitProblem(
        before, tune::HouseTarget(tune::FlatTarget), choice.kept, limits, choice.inPlace);
    const auto heard = measure::Interpolate(measure::Smooth(after, tune::FitSmoothing), problem.hz);

    std::vector<std::size_t> judged;
    for (std::size_t i = 0; i < problem.hz.size(); ++i)
        if (problem.hz[i] >= LowHz && problem.hz[i] <= HighHz && !problem.inNull[i] &&
            problem.wantDb[i] < limits.maxBoostDb)
            judged.push_back(i);
    ASSERT_GT(judged.size(), problem.hz.size() / 2) << "most of the range is judged";
    double offset = 0.0;
    for (std::size_t i : judged)
        offset += heard.db[i];
    offset /= static_cast<double>(judged.size());
    double sum = 0.0, largest = 0.0;
    for (std::size_t i : judged) {
        const double deviation = heard.db[i] - offset;
        sum += deviation * deviation;
        largest = std::max(largest, std::abs(deviation));
        EXPECT_NEAR(deviation, 0.0, 2.0) << GetParam() << " at " << problem.hz[i] << " Hz";
    }
    const double rms = std::sqrt(sum / static_cast<double>(judged.size()));

    // What the fit predicted is what was heard again.
    const tune::FitPlan plan =
        tune::PlanFit(before, tune::HouseTarget(tune::FlatTarget), *eq, choice, limits);
    ASSERT_EQ(plan.hz, problem.hz);
    double apart = 0.0;
    for (std::size_t i : judged)
        apart += heard.db[i] - plan.predictedDb[i];
    apart /= static_cast<double>(judged.size());
    double gap = 0.0;
    for (std::size_t i = 0; i < plan.hz.size(); ++i)
        if (plan.hz[i] >= LowHz && plan.hz[i] <= HighHz) {
            gap = std::max(gap, std::abs(heard.db[i] - apart - plan.predictedDb[i]));
            EXPECT_NEAR(heard.db[i] - apart, plan.predictedDb[i], 0.5)
                << GetParam() << " at " << plan.hz[i] << " Hz, as predicted";
        }
    EXPECT_LE(rms, 1.2) << GetParam();
    std::printf("%-20s largest %.2f dB  RMS %.2f dB  over %zu of %zu points; %.2f dB from the "
                "prediction\n",
                GetParam(), largest, rms, judged.size(), problem.hz.size(), gap);
}

// One room through the real processes: each plays in real time, and three at
// once on a busy machine break each other's sound up. Every shipped room is
// measured, fitted and measured again in-process by the Remeasure tests.
INSTANTIATE_TEST_SUITE_P(ShippedRooms, FitOnSoundServer, ::testing::Values("small_ktv_room.txt"));

} // namespace
} // namespace kdsp

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
