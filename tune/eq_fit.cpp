#include "tune/eq_fit.h"

#include "measure/grid_smoothing.h"
#include "measure/log_grid.h"
#include "measure/smoothing.h"
#include "tune/least_squares.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <utility>

namespace kdsp::tune {

namespace {

constexpr int PointsPerOctave = 48;
constexpr std::size_t NullMarginPoints = PointsPerOctave / 6;
constexpr measure::Smoothing NullTrend{measure::Smoothing::Kind::Octave, 1};
// A band whose error peak is smaller than this is not worth placing.
constexpr double SmallestWorthFittingDb = 0.25;
constexpr int DefaultSlopeIndex = 16; // slope 1.0
constexpr int ReplaceRounds = 2;
constexpr int ReplaceIterations = 60;
// How many hops, how many bands each sets anew, on how many points (every
// so many), and how far a hop is refined before it must come within
// HopPromise of the best to be refined further.
constexpr int Hops = 96;
constexpr int HopBands = 3;
constexpr std::size_t HopCoarseness = 3;
constexpr int HopScreenIterations = 20;
constexpr double HopPromise = 1.25;
constexpr int EdgeShelfEvery = 4;
constexpr int HopIterations = 60;
// Evening out the largest errors may cost the stepped fit this much more
// sum of squares than the continuous least-squares fit: 4 % more RMS,
// leaving the rest of a tenth for an optimum lower than the one the fit
// found. Where the largest error a measurement made again would read stays
// above PeakGoalDb (a measurement reads a few tenths of a dB apart from the
// prediction, and 2 dB is what a tuning is held to), the bands hop again,
// SpreadHops times, with the excess over a share of the largest error
// counted SpreadWeight times as error: a spread of bands least squares
// alone would not choose may leave smaller peaks. It stays if it lowers the
// largest error by PeakGain within the same cost, or within BrokenCost
// where the largest error is beyond HeldToDb: a tuning that misses what it
// is held to is worse than one a little further from the optimum.
constexpr double SteppedCost = 1.04 * 1.04;
constexpr double PeakGoalDb = 1.6;
constexpr int SpreadHops = 24;
constexpr double SpreadShares[] = {0.7, 0.6, 0.8};
constexpr double SpreadWeight = 10.0;
constexpr double HeldToDb = 2.0;
constexpr double BrokenCost = 1.1 * 1.1;
constexpr double PeakGain = 0.05;
// Each round of evening out tolerates this share of the largest error left
// and counts the excess over it this many times over.
constexpr double ToleranceShare = 0.9;
constexpr double ToleranceWeight = 30.0;
constexpr int ToleranceRounds = 4;
constexpr int ToleranceIterations = 60;
constexpr int PeakSweeps = 20;
constexpr int PeakReach = 2;
// Where a measurement made again is judged, its levels aligned over the
// same points: the whole range fitted, and the 60 Hz to 12 kHz a tuning is
// usually held to. The alignment moves with the range (the low end of a
// room sits apart from the rest), so the largest error is taken over both.
struct JudgedBand {
    double lowHz, highHz;
};
constexpr JudgedBand JudgedBands[] = {{0.0, std::numeric_limits<double>::infinity()},
                                      {60.0, 12000.0}};

bool isShelf(dsp::BandTypeCode type) {
    return type == dsp::LowShelfBand || type == dsp::HighShelfBand;
}

// One band's place in the parameter vector: fractional indices of
// frequency, gain and Q.
struct Bounds {
    double lower[3];
    double upper[3];
};

Bounds boundsFor(dsp::BandTypeCode type, const FitLimits& limits) {
    // Whole steps inside the user's limits; the index functions are exact
    // at the tables' entries only up to rounding, hence the allowance.
    constexpr double Slack = 1e-9;
    const double qLow = isShelf(type) ? 0.0 : std::ceil(QIndexOf(limits.minQ) - Slack);
    const double qHigh =
        isShelf(type) ? double{HighestShelfQIndex} : std::floor(QIndexOf(limits.maxQ) + Slack);
    return {{std::ceil(FrequencyIndexOf(limits.lowHz) - Slack),
             std::ceil(GainIndexOf(-limits.maxCutDb) - Slack), qLow},
            {std::floor(FrequencyIndexOf(limits.highHz) + Slack),
             std::floor(GainIndexOf(limits.maxBoostDb) + Slack), std::max(qLow, qHigh)}};
}

BandValues valuesAt(dsp::BandTypeCode type, const double* x) {
    return {type, FrequencyAt(x[0]), QAt(x[2]), GainAt(x[1])};
}

// Whether point `i` counts for the largest error: outside nulls, and not
// where more is wanted than a band may boost (the fit stops short there on
// purpose).
bool countsForPeak(const FitProblem& problem, std::size_t i, double maxBoostDb) {
    return !problem.inNull[i] && problem.wantDb[i] < maxBoostDb;
}

// What a measurement made again reads less the target, at each point, with
// the bands adding `eqDb`: the bands smoothed together with the room. Its
// level is still the measurement's.
std::vector<double> heardUnaligned(const FitProblem& problem,
                                   const measure::GridSmoothing& smoothing,
                                   std::span<const double> eqDb,
                                   measure::GridSmoothing::Slope* slope = nullptr) {
    std::vector<double> heard(eqDb.size());
    for (std::size_t i = 0; i < eqDb.size(); ++i)
        heard[i] = problem.unsmoothedDb[i] + eqDb[i];
    std::vector<double> error(heard.size());
    if (slope)
        smoothing.apply(heard, error, *slope);
    else
        smoothing.apply(heard, error);
    for (std::size_t i = 0; i < error.size(); ++i)
        error[i] -= problem.targetDb[i];
    return error;
}

bool within(const FitProblem& problem, std::size_t i, const JudgedBand& band) {
    return problem.hz[i] >= band.lowHz && problem.hz[i] <= band.highHz;
}

// The levels aligned again over the points of `band` that count, as
// whoever checks the result aligns them (the cuts lower the whole).
void alignOver(const FitProblem& problem, double maxBoostDb, const JudgedBand& band,
               std::span<double> error) {
    double offset = 0.0;
    int counted = 0;
    for (std::size_t i = 0; i < error.size(); ++i)
        if (countsForPeak(problem, i, maxBoostDb) && within(problem, i, band)) {
            offset += error[i];
            ++counted;
        }
    if (counted > 0)
        for (double& e : error)
            e -= offset / counted;
}

std::vector<double> heardError(const FitProblem& problem, const measure::GridSmoothing& smoothing,
                               double maxBoostDb, std::span<const double> eqDb,
                               measure::GridSmoothing::Slope* slope = nullptr) {
    std::vector<double> error = heardUnaligned(problem, smoothing, eqDb, slope);
    alignOver(problem, maxBoostDb, JudgedBands[0], error);
    return error;
}

// Where a measurement made again would read further from the target than
// `db`, the excess counts as error too, `weight` times over.
struct Tolerance {
    double db = 0.0;
    double weight = 0.0;
    double maxBoostDb = 0.0;
};

double excessOf(double error, double toleranceDb) {
    const double over = std::fabs(error) - toleranceDb;
    return over > 0.0 ? std::copysign(over, error) : 0.0;
}

// How the excess changes with the bands, where heardExcess last found it.
struct ExcessSlope {
    measure::GridSmoothing::Slope smoothing;
    std::vector<double> factor; // d excess / d heard error, at each point
};

// The excess beyond `tolerance` at each point, weighted, for the bands
// adding `eqDb`; with `slope`, also what excessChange needs there.
void heardExcess(const FitProblem& problem, const measure::GridSmoothing& smoothing,
                 const Tolerance& tolerance, std::span<const double> eqDb, std::span<double> out,
                 ExcessSlope* slope = nullptr) {
    const std::vector<double> heard = heardError(problem, smoothing, tolerance.maxBoostDb, eqDb,
                                                 slope ? &slope->smoothing : nullptr);
    if (slope)
        slope->factor.assign(heard.size(), 0.0);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const bool counts = countsForPeak(problem, i, tolerance.maxBoostDb);
        out[i] = counts ? tolerance.weight * excessOf(heard[i], tolerance.db) : 0.0;
        if (slope && counts && std::fabs(heard[i]) > tolerance.db)
            slope->factor[i] = tolerance.weight;
    }
}

// What the excess changes by, to first order, when the bands add `dEqDb`
// more than where `slope` was found: the smoothing, the alignment and the
// tolerance are each linear there, so this costs no exponential or
// logarithm.
void excessChange(const FitProblem& problem, const measure::GridSmoothing& smoothing,
                  const ExcessSlope& slope, double maxBoostDb, std::span<const double> dEqDb,
                  std::span<double> out) {
    smoothing.change(slope.smoothing, dEqDb, out);
    alignOver(problem, maxBoostDb, JudgedBands[0], out);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= slope.factor[i];
}

// The bands being fitted, as fractional indices, and what each adds.
class BandSet {
public:
    BandSet(const FitProblem& problem, const FitLimits& limits)
        : problem_(&problem), limits_(&limits), responses_(problem.hz),
          smoothing_(std::make_shared<const measure::GridSmoothing>(problem.hz, FitSmoothing)),
          sum_(problem.hz.size(), 0.0) {}

    std::size_t count() const { return types_.size(); }
    dsp::BandTypeCode type(std::size_t b) const { return types_[b]; }
    const Bounds& bounds(std::size_t b) const { return bounds_[b]; }
    const double* x(std::size_t b) const { return &x_[3 * b]; }
    const std::vector<double>& sum() const { return sum_; }
    const FitProblem& problem() const { return *problem_; }
    // How a measurement made again smooths the bands with the room.
    const measure::GridSmoothing& smoothing() const { return *smoothing_; }
    // Whether the excess over a tolerance counts in the cost (nullptr: not).
    void setTolerance(const Tolerance* tolerance) { tolerance_ = tolerance; }
    const Tolerance* tolerance() const { return tolerance_; }

    void add(dsp::BandTypeCode type, const double* x) {
        types_.push_back(type);
        bounds_.push_back(boundsFor(type, *limits_));
        x_.insert(x_.end(), x, x + 3);
        clampInto(count() - 1);
        curves_.emplace_back(sum_.size(), 0.0);
        powers_.emplace_back();
        evaluate(count() - 1);
    }

    void remove(std::size_t b) {
        for (std::size_t i = 0; i < sum_.size(); ++i)
            sum_[i] -= curves_[b][i];
        const auto at = [b](auto& v) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(b)); };
        at(types_);
        at(bounds_);
        at(curves_);
        at(powers_);
        x_.erase(x_.begin() + static_cast<std::ptrdiff_t>(3 * b),
                 x_.begin() + static_cast<std::ptrdiff_t>(3 * b + 3));
    }

    void set(std::size_t b, const double* x) {
        std::copy(x, x + 3, x_.begin() + static_cast<std::ptrdiff_t>(3 * b));
        clampInto(b);
        evaluate(b);
    }

    // The response band `b` would have at `x`, without setting it.
    void responseAt(std::size_t b, const double* x, std::vector<double>& out) const {
        std::fill(out.begin(), out.end(), 0.0);
        responses_.addDb(valuesAt(types_[b], x), out);
    }
    const std::vector<double>& curve(std::size_t b) const { return curves_[b]; }
    // What band `b` would change by at `x`, to first order: for the small
    // steps of a derivative.
    void changeAt(std::size_t b, const double* x, std::vector<double>& out) const {
        Powers& at = powers_[b];
        if (!at.fresh) {
            responses_.powers(valuesAt(types_[b], this->x(b)), at.powers);
            at.fresh = true;
        }
        responses_.changeDb(at.powers, valuesAt(types_[b], x), out);
    }

    // Weighted sum of squares of (sum - want), with band `b` replaced by
    // `curve` when `b` is given.
    double squares(std::size_t b = SIZE_MAX, const std::vector<double>* curve = nullptr) const {
        double total = 0.0;
        for (std::size_t i = 0; i < sum_.size(); ++i) {
            const double e = PointError(*problem_, i, eqAt(i, b, curve));
            total += e * e;
        }
        return total;
    }

    // What is minimised: the squares, and those of the excess over the
    // tolerance when there is one (left out when the squares alone reach
    // `bound`).
    double cost(std::size_t b = SIZE_MAX, const std::vector<double>* curve = nullptr,
                double bound = std::numeric_limits<double>::infinity()) const {
        double total = squares(b, curve);
        if (tolerance_ == nullptr || total >= bound)
            return total;
        std::vector<double> eq(sum_.size()), excess(sum_.size());
        for (std::size_t i = 0; i < sum_.size(); ++i)
            eq[i] = eqAt(i, b, curve);
        heardExcess(*problem_, *smoothing_, *tolerance_, eq, excess);
        for (double e : excess)
            total += e * e;
        return total;
    }

    std::vector<BandValues> values() const {
        std::vector<BandValues> out;
        for (std::size_t b = 0; b < count(); ++b)
            out.push_back(valuesAt(types_[b], x(b)));
        return out;
    }

private:
    double eqAt(std::size_t i, std::size_t b, const std::vector<double>* curve) const {
        return curve ? sum_[i] + (*curve)[i] - curves_[b][i] : sum_[i];
    }

    void clampInto(std::size_t b) {
        for (int p = 0; p < 3; ++p) {
            double& v = x_[3 * b + static_cast<std::size_t>(p)];
            v = std::clamp(v, bounds_[b].lower[p], bounds_[b].upper[p]);
        }
    }

    void evaluate(std::size_t b) {
        std::vector<double>& c = curves_[b];
        for (std::size_t i = 0; i < sum_.size(); ++i)
            sum_[i] -= c[i];
        std::fill(c.begin(), c.end(), 0.0);
        responses_.addDb(valuesAt(types_[b], x(b)), c);
        for (std::size_t i = 0; i < sum_.size(); ++i)
            sum_[i] += c[i];
        powers_[b].fresh = false;
    }

    // Worked out only when a derivative asks.
    struct Powers {
        BandPowers powers;
        bool fresh = false;
    };

    const FitProblem* problem_;
    const FitLimits* limits_;
    const Tolerance* tolerance_ = nullptr;
    BandResponses responses_;
    std::shared_ptr<const measure::GridSmoothing> smoothing_;
    std::vector<dsp::BandTypeCode> types_;
    std::vector<Bounds> bounds_;
    std::vector<double> x_;
    std::vector<std::vector<double>> curves_;
    mutable std::vector<Powers> powers_;
    std::vector<double> sum_;
};

// Levenberg-Marquardt over the fractional indices of bands `first`..end,
// the other bands held.
void refine(BandSet& set, std::size_t first, int iterations) {
    const Tolerance* tolerance = set.tolerance();
    const std::size_t n = set.sum().size();
    const std::size_t bands = set.count() - first;
    const std::size_t params = 3 * bands;
    const auto& problem = set.problem();

    LeastSquaresProblem ls;
    ls.residualCount = tolerance ? 2 * n : n;
    ls.parameterCount = params;
    ls.lower.resize(params);
    ls.upper.resize(params);
    std::vector<double> x(params);
    for (std::size_t b = 0; b < bands; ++b)
        for (std::size_t p = 0; p < 3; ++p) {
            ls.lower[3 * b + p] = set.bounds(first + b).lower[p];
            ls.upper[3 * b + p] = set.bounds(first + b).upper[p];
            x[3 * b + p] = set.x(first + b)[p];
        }
    std::vector<double> scratch(n), movedSum(n), excess(n), movedEq(n);
    ExcessSlope slope;
    ls.residuals = [&](std::span<const double> at, std::span<double> r) {
        for (std::size_t b = 0; b < bands; ++b)
            set.set(first + b, &at[3 * b]);
        for (std::size_t i = 0; i < n; ++i)
            r[i] = PointError(problem, i, set.sum()[i]);
        if (tolerance) {
            heardExcess(problem, set.smoothing(), *tolerance, set.sum(), excess, &slope);
            std::copy(excess.begin(), excess.end(), r.begin() + static_cast<std::ptrdiff_t>(n));
        }
    };
    // Each band moves only its own curve, so a column costs one band.
    ls.jacobianColumn = [&](std::span<const double> at, std::size_t j, double step,
                            std::span<double> column) {
        const std::size_t b = j / 3;
        double moved[3] = {at[3 * b], at[3 * b + 1], at[3 * b + 2]};
        moved[j % 3] += step;
        set.changeAt(first + b, moved, scratch);
        for (std::size_t i = 0; i < n; ++i) {
            movedSum[i] = set.sum()[i] + scratch[i];
            column[i] =
                (PointError(problem, i, movedSum[i]) - PointError(problem, i, set.sum()[i])) / step;
        }
        if (tolerance) {
            for (std::size_t i = 0; i < n; ++i)
                movedEq[i] = scratch[i] / step;
            excessChange(problem, set.smoothing(), slope, tolerance->maxBoostDb, movedEq,
                         column.subspan(n));
        }
    };
    MinimiseBounded(ls, x, iterations);
    for (std::size_t b = 0; b < bands; ++b)
        set.set(first + b, &x[3 * b]);
}

// Q of a peak whose half-height width spans `octaves`.
double qOfWidth(double octaves) {
    const double ratio = std::exp2(std::max(octaves, 0.05));
    return std::sqrt(ratio) / (ratio - 1.0);
}

// Candidates for the next band from the remaining error `r`.
std::vector<std::pair<dsp::BandTypeCode, std::array<double, 3>>>
candidates(const FitProblem& problem, const std::vector<double>& r, const FitLimits& limits) {
    std::vector<std::pair<dsp::BandTypeCode, std::array<double, 3>>> out;
    const auto& hz = problem.hz;
    const std::size_t n = hz.size();
    std::size_t peak = n;
    for (std::size_t i = 0; i < n; ++i)
        if (problem.weight[i] > 0.0 && (peak == n || std::fabs(r[i]) > std::fabs(r[peak])))
            peak = i;
    if (peak == n || std::fabs(r[peak]) < SmallestWorthFittingDb)
        return out;
    const double height = r[peak];
    std::size_t lo = peak, hi = peak;
    while (lo > 0 && r[lo - 1] * height > 0.5 * height * height)
        --lo;
    while (hi + 1 < n && r[hi + 1] * height > 0.5 * height * height)
        ++hi;
    const double width = std::log2(hz[hi] / hz[lo]) + 1.0 / PointsPerOctave;
    out.push_back({dsp::PeakingBand,
                   {FrequencyIndexOf(hz[peak]), GainIndexOf(height), QIndexOf(qOfWidth(width))}});
    if (!limits.shelves)
        return out;
    // A shelf where an end of the range leans one way: the mean of its
    // lowest (highest) half octave, cornered where the error falls to half.
    for (bool high : {false, true}) {
        double sum = 0.0, count = 0.0;
        for (std::size_t k = 0; k < n && k <= static_cast<std::size_t>(PointsPerOctave / 2); ++k) {
            const std::size_t i = high ? n - 1 - k : k;
            sum += problem.weight[i] * r[i];
            count += problem.weight[i];
        }
        if (count <= 0.0 || std::fabs(sum / count) < SmallestWorthFittingDb)
            continue;
        const double level = sum / count;
        std::size_t corner = 0;
        while (corner + 1 < n && r[high ? n - 1 - corner : corner] * level > 0.5 * level * level)
            ++corner;
        const double cornerHz = hz[high ? n - 1 - corner : corner];
        out.push_back({high ? dsp::HighShelfBand : dsp::LowShelfBand,
                       {FrequencyIndexOf(cornerHz), GainIndexOf(level), DefaultSlopeIndex}});
    }
    return out;
}

// Adds bands one at a time where the error is largest, each refined alone
// against those already placed, keeping the candidate that helps most.
void placeBands(BandSet& set, int bandCount, const FitLimits& limits) {
    const FitProblem& problem = set.problem();
    for (int b = 0; b < bandCount; ++b) {
        std::vector<double> r(problem.wantDb.size());
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = problem.wantDb[i] - set.sum()[i];
        const double before = set.cost();
        double best = before;
        dsp::BandTypeCode bestType = dsp::BypassedBand;
        double bestX[3] = {};
        for (const auto& [type, start] : candidates(problem, r, limits)) {
            BandSet trial = set;
            trial.add(type, start.data());
            refine(trial, trial.count() - 1, 40);
            const double cost = trial.cost();
            if (cost < best) {
                best = cost;
                bestType = type;
                std::copy(trial.x(trial.count() - 1), trial.x(trial.count() - 1) + 3, bestX);
            }
        }
        if (bestType == dsp::BypassedBand || best > before * 0.999)
            return;
        set.add(bestType, bestX);
    }
}

// Greedy placing can spend a band on a feature that later bands cover
// better: each band in turn is taken out, the largest error left gets a new
// band, and all are refined together; the change stays when it helps.
void replaceBands(BandSet& set, const FitLimits& limits) {
    for (int round = 0; round < ReplaceRounds; ++round) {
        bool changed = false;
        for (std::size_t b = 0; b < set.count(); ++b) {
            BandSet trial = set;
            trial.remove(b);
            placeBands(trial, 1, limits);
            refine(trial, 0, ReplaceIterations);
            if (trial.cost() < set.cost() * (1.0 - 1e-3)) {
                set = trial;
                changed = true;
            }
        }
        if (!changed)
            return;
    }
}

// Every `every`th point of `problem`, for trying many band sets cheaply.
FitProblem coarser(const FitProblem& problem, std::size_t every) {
    FitProblem out;
    for (std::size_t i = 0; i < problem.hz.size(); i += every) {
        out.hz.push_back(problem.hz[i]);
        out.wantDb.push_back(problem.wantDb[i]);
        out.weight.push_back(problem.weight[i]);
        out.inNull.push_back(problem.inNull[i]);
        out.startDb.push_back(problem.startDb[i]);
        out.unsmoothedDb.push_back(problem.unsmoothedDb[i]);
        out.targetDb.push_back(problem.targetDb[i]);
    }
    return out;
}

// A sum of bands has many local optima, and placing bands one at a time
// settles in one of the first it meets: a wide boost stacked on another
// with narrower cuts beside them, or two shelves making a step, are found
// from elsewhere. Each hop sets a few bands anew at random places inside
// their bounds and refines all of them; the set that lands lower stays.
// The hops run on a third of the points, and the best set they find is
// refined on all of them. The random sequence is fixed, so the fit stays
// deterministic.
void hopBands(BandSet& set, const FitLimits& limits, int hops) {
    if (set.count() == 0)
        return;
    const FitProblem coarse = coarser(set.problem(), HopCoarseness);
    BandSet best(coarse, limits);
    best.setTolerance(set.tolerance());
    for (std::size_t b = 0; b < set.count(); ++b)
        best.add(set.type(b), set.x(b));
    const double start = best.cost();
    std::mt19937 random(1);
    // In [0.1, 0.9] of a bound's span, from the engine's own output: the
    // standard distributions differ between libraries.
    const auto inside = [&random](double lower, double upper) {
        const double unit = static_cast<double>(random()) / 4294967296.0;
        return lower + (0.1 + 0.8 * unit) * (upper - lower);
    };
    std::vector<std::size_t> shelves;
    for (std::size_t b = 0; b < set.count(); ++b)
        if (isShelf(set.type(b)))
            shelves.push_back(b);
    for (int hop = 0; hop < hops; ++hop) {
        BandSet trial = best;
        for (int k = 0; k < HopBands; ++k) {
            const std::size_t b = random() % trial.count();
            const Bounds& bounds = trial.bounds(b);
            const double x[3] = {inside(bounds.lower[0], bounds.upper[0]),
                                 inside(bounds.lower[1], bounds.upper[1]),
                                 inside(bounds.lower[2], bounds.upper[2])};
            trial.set(b, x);
        }
        // A shelf cornered at the far end of the range lifts or lowers all
        // of it: the level the rest of the bands work from, which no single
        // hop anywhere in the bounds is likely to find.
        if (hop % EdgeShelfEvery == EdgeShelfEvery - 1 && !shelves.empty()) {
            const std::size_t b =
                shelves[static_cast<std::size_t>(hop / EdgeShelfEvery) % shelves.size()];
            const Bounds& bounds = trial.bounds(b);
            const double edge =
                trial.type(b) == dsp::HighShelfBand ? bounds.lower[0] : bounds.upper[0];
            const double x[3] = {edge, inside(bounds.lower[1], bounds.upper[1]),
                                 inside(bounds.lower[2], bounds.upper[2])};
            trial.set(b, x);
        }
        // Most hops land well above the best: only those near it go on.
        refine(trial, 0, HopScreenIterations);
        if (trial.cost() > best.cost() * HopPromise)
            continue;
        refine(trial, 0, HopIterations);
        if (trial.cost() < best.cost() * (1.0 - 1e-3))
            best = trial;
    }
    if (!(best.cost() < start))
        return;
    BandSet moved = set;
    for (std::size_t b = 0; b < set.count(); ++b)
        moved.set(b, best.x(b));
    refine(moved, 0, HopIterations);
    if (moved.cost() < set.cost() * (1.0 - 1e-3))
        set = moved;
}

// Moves single bands to neighbouring steps, up to `reach` steps in each of
// frequency, gain and Q, while that lowers `score` by more than `margin`,
// for at most `sweeps` passes over the bands. `score(b, trial, bound)`
// scores the set with band b's response replaced by `trial`, or as it is
// for nullptr; it may stop at any value not below `bound` once it knows
// the score is not below it.
template <class Score>
void moveToBetterNeighbours(BandSet& set, int sweeps, int reach, double margin, Score score) {
    std::vector<double> trial(set.sum().size());
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        bool moved = false;
        for (std::size_t b = 0; b < set.count(); ++b) {
            double best = score(b, nullptr, std::numeric_limits<double>::infinity());
            double bestX[3];
            std::copy(set.x(b), set.x(b) + 3, bestX);
            bool better = false;
            const Bounds& bounds = set.bounds(b);
            for (int df = -reach; df <= reach; ++df)
                for (int dg = -reach; dg <= reach; ++dg)
                    for (int dq = -reach; dq <= reach; ++dq) {
                        const double x[3] = {set.x(b)[0] + df, set.x(b)[1] + dg, set.x(b)[2] + dq};
                        bool inside = true;
                        for (int p = 0; p < 3; ++p)
                            inside = inside && x[p] >= bounds.lower[p] && x[p] <= bounds.upper[p];
                        if (!inside || (df == 0 && dg == 0 && dq == 0))
                            continue;
                        set.responseAt(b, x, trial);
                        const double candidate = score(b, &trial, best - margin);
                        if (candidate < best - margin) {
                            best = candidate;
                            std::copy(x, x + 3, bestX);
                            better = true;
                        }
                    }
            if (better) {
                set.set(b, bestX);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

// Rounds every band onto the box's steps, then moves single bands to
// neighbouring steps while that lowers the error.
void quantise(BandSet& set, int reach) {
    for (std::size_t b = 0; b < set.count(); ++b) {
        double x[3];
        for (std::size_t p = 0; p < 3; ++p)
            x[p] = std::round(set.x(b)[p]);
        set.set(b, x);
    }
    moveToBetterNeighbours(set, 30, reach, 1e-12,
                           [&](std::size_t b, const std::vector<double>* trial, double bound) {
                               return set.cost(b, trial, bound);
                           });
}

double peakError(const BandSet& set, double maxBoostDb, std::size_t b = SIZE_MAX,
                 const std::vector<double>* curve = nullptr) {
    const FitProblem& problem = set.problem();
    std::vector<double> eq = set.sum();
    if (curve)
        for (std::size_t i = 0; i < eq.size(); ++i)
            eq[i] += (*curve)[i] - set.curve(b)[i];
    const std::vector<double> unaligned = heardUnaligned(problem, set.smoothing(), eq);
    double peak = 0.0;
    std::vector<double> error(unaligned.size());
    for (const JudgedBand& band : JudgedBands) {
        std::copy(unaligned.begin(), unaligned.end(), error.begin());
        alignOver(problem, maxBoostDb, band, error);
        for (std::size_t i = 0; i < error.size(); ++i)
            if (countsForPeak(problem, i, maxBoostDb) && within(problem, i, band))
                peak = std::max(peak, std::fabs(error[i]));
    }
    return peak;
}

// Single bands move to neighbouring steps while that lowers the largest
// error a measurement made again reads and the sum of squares stays within
// `costCap`.
void lowerPeak(BandSet& set, double costCap, double maxBoostDb) {
    moveToBetterNeighbours(set, PeakSweeps, PeakReach, 1e-3,
                           [&](std::size_t b, const std::vector<double>* trial, double) {
                               if (trial == nullptr)
                                   return peakError(set, maxBoostDb);
                               if (set.squares(b, trial) > costCap)
                                   return std::numeric_limits<double>::infinity();
                               return peakError(set, maxBoostDb, b, trial);
                           });
}

double weightSum(const FitProblem& problem) {
    return std::accumulate(problem.weight.begin(), problem.weight.end(), 0.0);
}

double rmsOf(const FitProblem& problem, double cost) {
    const double w = weightSum(problem);
    return w > 0.0 ? std::sqrt(cost / w) : 0.0;
}

// Points deeper than NullDepthDb below the trend, the points around each
// down to half that depth, and a margin beyond: a boost on a null's
// shoulder spills into it.
std::vector<bool> nullPoints(const std::vector<double>& trend, const std::vector<double>& room) {
    const std::size_t n = room.size();
    std::vector<bool> in(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (in[i] || trend[i] - room[i] <= NullDepthDb)
            continue;
        std::size_t lo = i, hi = i;
        while (lo > 0 && trend[lo - 1] - room[lo - 1] > NullDepthDb / 2)
            --lo;
        while (hi + 1 < n && trend[hi + 1] - room[hi + 1] > NullDepthDb / 2)
            ++hi;
        lo = lo > NullMarginPoints ? lo - NullMarginPoints : 0;
        hi = std::min(hi + NullMarginPoints, n - 1);
        for (std::size_t k = lo; k <= hi; ++k)
            in[k] = true;
    }
    return in;
}

} // namespace

BandValues ValuesOf(const BoxBand& band) {
    return {band.type, FrequencyAt(band.frequency), QAt(band.q), GainAt(band.gain)};
}

FitProblem MakeFitProblem(const measure::FrequencyResponse& measured,
                          const measure::FrequencyResponse& target, std::span<const BoxBand> kept,
                          const FitLimits& limits, std::span<const BoxBand> measuredWith) {
    FitProblem problem;
    problem.hz = measure::LogFrequencies(limits.lowHz, limits.highHz, PointsPerOctave);
    const auto& hz = problem.hz;
    // The bands in place come out at the measurement's own resolution,
    // before it is smoothed, as a measurement without them would read.
    measure::FrequencyResponse bare = measured;
    std::vector<double> withDb(bare.size(), 0.0);
    const BandResponses measuredResponses(bare.hz);
    for (const BoxBand& band : measuredWith)
        measuredResponses.addDb(ValuesOf(band), withDb);
    for (std::size_t i = 0; i < bare.size(); ++i)
        bare.db[i] -= withDb[i];
    const measure::FrequencyResponse room =
        measure::Interpolate(measure::Smooth(bare, FitSmoothing), hz);
    const std::vector<double> trend = measure::Smooth(room, NullTrend).db;
    std::vector<double> keptDb(hz.size(), 0.0);
    const BandResponses responses(hz);
    for (const BoxBand& band : kept)
        responses.addDb(ValuesOf(band), keptDb);

    problem.inNull = nullPoints(trend, room.db);
    problem.weight.resize(hz.size());
    problem.wantDb.resize(hz.size());
    double offset = 0.0, total = 0.0;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        problem.weight[i] = problem.inNull[i] ? 0.0 : 1.0;
        problem.wantDb[i] = measure::LevelAt(target, hz[i]) - room.db[i] - keptDb[i];
        offset += problem.weight[i] * problem.wantDb[i];
        total += problem.weight[i];
    }
    if (total > 0.0)
        offset /= total;
    // Where more than the largest boost is wanted (below a speaker's or a
    // high-pass's roll-off, say), bands stacked on one another would give
    // it all: the fit is asked for no more than one band may add.
    for (double& want : problem.wantDb)
        want = std::min(want - offset, limits.maxBoostDb);
    problem.startDb.resize(hz.size());
    problem.targetDb.resize(hz.size());
    problem.unsmoothedDb = measure::Interpolate(bare, hz).db;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        problem.unsmoothedDb[i] += keptDb[i];
        problem.startDb[i] = room.db[i] + keptDb[i];
        problem.targetDb[i] = measure::LevelAt(target, hz[i]) - offset;
    }
    return problem;
}

double ResidualRmsDb(const FitProblem& problem, std::span<const BandValues> bands) {
    std::vector<double> eq(problem.hz.size(), 0.0);
    const BandResponses responses(problem.hz);
    for (const BandValues& band : bands)
        responses.addDb(band, eq);
    double cost = 0.0;
    for (std::size_t i = 0; i < eq.size(); ++i) {
        const double e = PointError(problem, i, eq[i]);
        cost += e * e;
    }
    return rmsOf(problem, cost);
}

namespace {

// Bands placed where the error is largest, refined together, and placed
// again where another place helps more.
BandSet fitContinuous(const FitProblem& problem, int bandCount, const FitLimits& limits) {
    BandSet set(problem, limits);
    placeBands(set, bandCount, limits);
    refine(set, 0, 200);
    replaceBands(set, limits);
    hopBands(set, limits, Hops);
    return set;
}

// Least squares leaves a few points well off the target where most are
// close, and those decide whether a tuning passes. Each round counts the
// excess over a share of the largest error a measurement made again would
// read as error too, refines, and brings the bands onto the steps again; a
// round that costs more than `budget` or gains nothing is tried again more
// gently. Last, single bands move to neighbouring steps while that lowers
// the largest error. `continuous` and `set` are the least-squares fit and
// its bands on the steps.
struct EvenedOut {
    BandSet continuous;
    BandSet stepped;
    double peak = 0.0;
};

EvenedOut evenOut(BandSet continuous, BandSet set, double budget, double maxBoostDb) {
    double peak = peakError(set, maxBoostDb);
    Tolerance tolerance{0.0, ToleranceWeight, maxBoostDb};
    double share = ToleranceShare;
    for (int round = 0; round < ToleranceRounds; ++round) {
        tolerance.db = peak * share;
        BandSet trial = continuous;
        trial.setTolerance(&tolerance);
        refine(trial, 0, ToleranceIterations);
        BandSet stepped = trial;
        quantise(stepped, 1);
        trial.setTolerance(nullptr);
        stepped.setTolerance(nullptr);
        const double steppedPeak = peakError(stepped, maxBoostDb);
        if (stepped.squares() > budget || steppedPeak >= peak) {
            share = (1.0 + share) / 2.0;
            continue;
        }
        continuous = trial;
        set = stepped;
        peak = steppedPeak;
    }
    lowerPeak(set, budget, maxBoostDb);
    const double lowered = peakError(set, maxBoostDb);
    return {std::move(continuous), std::move(set), lowered};
}

} // namespace

FitResult FitEq(const FitProblem& problem, int bandCount, const FitLimits& limits) {
    FitResult result;
    result.rmsBeforeDb = rmsOf(problem, BandSet(problem, limits).squares());

    const BandSet continuous = fitContinuous(problem, bandCount, limits);
    const double budget = continuous.squares() * SteppedCost;
    const auto stepped = [](BandSet set) {
        quantise(set, 2);
        return set;
    };
    EvenedOut even = evenOut(continuous, stepped(continuous), budget, limits.maxBoostDb);
    // Where the largest error comes near 2 dB, the bands hop again with the
    // excess over a share of it counted as error, and are evened out again.
    // Which share finds the smaller peaks turns on the measurement's last
    // hundredths of a dB, so a few are tried until one helps. A spread costs
    // no more than the budget, unless the largest error is beyond what a
    // tuning is held to: then a little more.
    const double peak = even.peak;
    const double spreadBudget = continuous.squares() * (peak > HeldToDb ? BrokenCost : SteppedCost);
    for (double share : SpreadShares) {
        if (peak <= PeakGoalDb)
            break;
        BandSet spread = continuous;
        const Tolerance tolerance{peak * share, SpreadWeight, limits.maxBoostDb};
        spread.setTolerance(&tolerance);
        hopBands(spread, limits, SpreadHops);
        spread.setTolerance(nullptr);
        // Settling on the steps adds to the squares: a spread already past
        // the budget is not evened out.
        if (spread.squares() > spreadBudget)
            continue;
        EvenedOut more = evenOut(spread, stepped(spread), spreadBudget, limits.maxBoostDb);
        if (more.peak < even.peak - PeakGain && more.stepped.squares() <= spreadBudget) {
            even = std::move(more);
            break;
        }
    }
    const BandSet& set = even.stepped;
    result.continuous = even.continuous.values();
    result.rmsContinuousDb = rmsOf(problem, even.continuous.squares());
    result.rmsDb = rmsOf(problem, set.squares());

    for (std::size_t b = 0; b < set.count(); ++b) {
        const double* x = set.x(b);
        BoxBand band{set.type(b), static_cast<int>(x[0]), static_cast<int>(x[1]),
                     static_cast<int>(x[2])};
        // A band left at 0 dB does nothing; it is given back bypassed.
        if (band.gain == FlatGainIndex)
            band = BoxBand{};
        result.bands.push_back(band);
    }
    result.bands.resize(static_cast<std::size_t>(std::max(bandCount, 0)));
    return result;
}

} // namespace kdsp::tune
