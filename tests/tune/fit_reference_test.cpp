// The stepped fit against the best continuous fit of the same bands, found
// by an independent program (continuous_fit.py, SciPy's least squares with
// its own filters), on the shipped rooms and a few made here.

#include "measure/response_text.h"
#include "synthetic_rooms.h"
#include "tune/eq_fit.h"
#include "tune/target.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>

namespace kdsp::tune {
namespace {

namespace fs = std::filesystem;

// Rounding a band's gain to the box's 0.2 dB steps alone costs up to
// 0.06 dB RMS; below 0.6 dB of error that is more than a tenth.
constexpr double RoundingFloorDb = 0.06;

// The reference's optimum no longer falls on the shipped rooms beyond this
// many starts (of 160 tried, the last drop came by the 29th, but for
// 0.001 dB at the 135th); a made-up room only shows a fault, so a few do
// there.
constexpr int ShippedRoomStarts = 48;
constexpr int MadeRoomStarts = 4;

// A room with a deep null, made here, and the shipped rooms by their files'
// names without ".txt".
constexpr const char* MadeRoom = "null_and_glare";

std::vector<std::string> roomNames() {
    std::vector<std::string> names = {MadeRoom};
    std::error_code ignored;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KDSP_SOURCE_DIR) / "sim" / "rooms", ignored))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin() + 1, names.end());
    return names;
}

std::optional<measure::FrequencyResponse> roomResponse(const std::string& name,
                                                       std::string& error) {
    if (name == MadeRoom)
        return test::SyntheticRoom({{85, -16, 0.12}, {2500, 4, 0.6}}, 15000);
    std::ifstream in(fs::path(KDSP_SOURCE_DIR) / "sim" / "rooms" / (name + ".txt"),
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return measure::ParseResponseText(text, error);
}

measure::FrequencyResponse houseTarget() {
    measure::FrequencyResponse target;
    target.hz = {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480};
    target.db = HouseCurveDb(HouseCurve{}, target.hz);
    return target;
}

// One room a test, so the rooms' reference fits run side by side.
class ContinuousReference : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (std::system(KDSP_PYTHON " -c 'import scipy.optimize' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 with SciPy is not installed";
        dir =
            fs::temp_directory_path() / ("kdsp-fit-ref-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    struct Case {
        std::string what;
        FitProblem problem;
        FitResult fit;
        int starts;
    };

    // Start RMS and optimum RMS of each case as the reference computes them,
    // all from one run of it.
    std::vector<std::pair<double, double>> reference(const std::vector<Case>& cases,
                                                     const FitLimits& limits) {
        std::string command = KDSP_PYTHON " '" KDSP_SOURCE_DIR "/tests/tune/continuous_fit.py'";
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const fs::path in = dir / ("problem" + std::to_string(n) + ".txt");
            write(in, cases[n].problem, limits, cases[n].fit.bands, cases[n].starts);
            command += " '" + in.string() + "'";
        }
        const fs::path out = dir / "answers.txt";
        command += " > '" + out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream answer(out);
        std::vector<std::pair<double, double>> answers;
        for (std::size_t n = 0; n < cases.size(); ++n) {
            std::string word;
            double start = -1.0, optimum = -1.0;
            answer >> word >> start >> word >> optimum;
            answers.emplace_back(start, optimum);
        }
        return answers;
    }

    static void write(const fs::path& path, const FitProblem& problem, const FitLimits& limits,
                      const std::vector<BoxBand>& bands, int starts) {
        std::ofstream f(path);
        f.precision(17);
        for (std::size_t i = 0; i < problem.hz.size(); ++i)
            f << "point " << problem.hz[i] << ' ' << problem.wantDb[i] << ' ' << problem.weight[i]
              << ' ' << (problem.inNull[i] ? 1 : 0) << '\n';
        f << "limits " << limits.lowHz << ' ' << limits.highHz << ' ' << limits.maxBoostDb << ' '
          << limits.maxCutDb << ' ' << limits.minQ << ' ' << limits.maxQ << '\n';
        f << "starts " << starts << '\n';
        for (const BoxBand& b : bands)
            if (b.type != dsp::BypassedBand) {
                const BandValues v = ValuesOf(b);
                f << "band " << v.type << ' ' << v.hz << ' ' << v.q << ' ' << v.gainDb << '\n';
            }
    }

    fs::path dir;
};

TEST_P(ContinuousReference, SteppedFitComesCloseToTheContinuousOptimum) {
    const std::string& room = GetParam();
    std::string error;
    const auto response = roomResponse(room, error);
    ASSERT_TRUE(response) << room << ": " << error;
    const int roomStarts = room == MadeRoom ? MadeRoomStarts : ShippedRoomStarts;
    const FitLimits limits;
    std::vector<Case> cases;
    for (const bool house : {false, true}) {
        const auto target = house ? houseTarget() : test::Flat();
        FitProblem problem = MakeFitProblem(*response, target, {}, limits);
        FitResult fit = FitEq(problem, 10, limits);
        cases.push_back({room + (house ? ", house curve" : ", flat"), std::move(problem),
                         std::move(fit), roomStarts});
    }
    const auto answers = reference(cases, limits);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const auto& [what, problem, fit, starts] = cases[n];
        const auto [start, optimum] = answers[n];
        std::printf(
            "%-28s before %.3f  stepped %.3f  continuous %.3f  reference %.3f (%d starts)\n",
            what.c_str(), fit.rmsBeforeDb, fit.rmsDb, fit.rmsContinuousDb, optimum, starts);
        // The reference computes the same error of the same bands with its
        // own filters.
        EXPECT_NEAR(start, fit.rmsDb, 0.01) << what;
        EXPECT_LE(fit.rmsDb, std::max(1.1 * optimum, optimum + RoundingFloorDb)) << what;
        EXPECT_LE(fit.rmsDb, 1.5) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, ContinuousReference, ::testing::ValuesIn(roomNames()),
                         [](const auto& room) { return room.param; });

} // namespace
} // namespace kdsp::tune
