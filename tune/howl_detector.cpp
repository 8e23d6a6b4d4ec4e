/*
 * Finds narrow peaks that stand out of each level spectrum and confirms as howls those that
 * persist over the last few frames. peaksOf takes local maxima, judges them against the median of
 * the spectrum within a band of octaves around them, refines each by a parabola and drops wide
 * ones; add queues each frame's peaks and chains the newest back through the queue.
 */
#include "tune/howl_detector.h"

#include <algorithm>
#include <cmath>

namespace kdsp::tune {

namespace {

// Two peaks of successive frames are the same howl when this close.
constexpr double SamePeakBins = 1.5;

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

HowlDetector::HowlDetector(double binHz, HowlSettings settings)
    : binHz_(binHz), settings_(settings) {}

std::vector<HowlDetector::Peak> HowlDetector::peaksOf(std::span<const double> db,
                                                      double minProminenceDb) const {
    std::vector<Peak> peaks;
    const std::size_t n = db.size();
    const auto first =
        static_cast<std::size_t>(std::max(2.0, std::ceil(settings_.lowestHz / binHz_)));
    // Keeps k + 2 inside the spectrum for the peak test; with fewer than five bins no bin is
    // tested.
    const auto last = std::min(n - std::min<std::size_t>(n, 3),
                               static_cast<std::size_t>(settings_.highestHz / binHz_));
    const double half = std::exp2(settings_.neighbourhoodOctaves / 2.0);
    for (std::size_t k = first; k <= last; ++k) {
        // A flat top of equal bins yields only its leftmost bin.
        if (!(db[k] > db[k - 1] && db[k] >= db[k + 1] && db[k] > db[k - 2] && db[k] >= db[k + 2]))
            continue;
        // The spectrum around the peak, the peak's own bins left out.
        const auto lo = static_cast<std::size_t>(static_cast<double>(k) / half);
        const auto hi =
            std::min(n - 1, static_cast<std::size_t>(std::ceil(static_cast<double>(k) * half)));
        std::vector<double> around;
        for (std::size_t i = lo; i <= hi; ++i)
            if (i + 3 < k || i > k + 3)
                around.push_back(db[i]);
        if (around.size() < 4)
            continue;
        const double prominence = db[k] - median(std::move(around));
        if (prominence < minProminenceDb)
            continue;
        // The top by a parabola through three bins; the width where the
        // level has fallen 6 dB, between bins linearly.
        const double a = db[k - 1], b = db[k], c = db[k + 1];
        const double denominator = a - 2.0 * b + c;
        // The peak test makes the denominator negative and the offset lie in (-0.5, 0.5]; a = -10,
        // b = 0, c = -4 give offset 0.214 and top 0.32.
        const double offset = denominator < 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        const double top = b - 0.25 * (a - c) * offset;
        const double edge = top - 6.0;
        double left = static_cast<double>(k), right = static_cast<double>(k);
        // A side that never falls below the edge keeps bin k, adding no width.
        for (std::size_t i = k; i > 0; --i)
            if (db[i - 1] < edge) {
                left = static_cast<double>(i) - (db[i] - edge) / (db[i] - db[i - 1]);
                break;
            }
        for (std::size_t i = k; i + 1 < n; ++i)
            if (db[i + 1] < edge) {
                right = static_cast<double>(i) + (db[i] - edge) / (db[i] - db[i + 1]);
                break;
            }
        const double bin = static_cast<double>(k) + offset;
        // Bin ratios are frequency ratios since bins start at 0 Hz; at bin 1000 the default 1/12
        // octave allows a width of about 58 bins.
        const double width = std::log2(std::max(right, bin + 0.25) / std::max(left, 0.5));
        if (width > settings_.maxWidthOctaves)
            continue;
        peaks.push_back({bin, top, {bin * binHz_, prominence, width}});
    }
    return peaks;
}

std::optional<Howl> HowlDetector::add(std::span<const double> levelsDb) {
    // Kept down to the building threshold, so a peak still growing toward a howl can be traced
    // back.
    history_.push_back(peaksOf(levelsDb, settings_.buildingProminenceDb));
    while (history_.size() > static_cast<std::size_t>(settings_.framesToConfirm))
        history_.pop_front();
    building_ = false;
    if (history_.size() < static_cast<std::size_t>(settings_.framesToConfirm))
        return std::nullopt;
    std::optional<Howl> strongest;
    for (const Peak& now : history_.back()) {
        // Followed back through every frame kept, never falling by more
        // than allowed from the oldest.
        const Peak* oldest = &now;
        bool held = true;
        bool loud = now.howl.prominenceDb >= settings_.minProminenceDb;
        for (auto frame = history_.rbegin() + 1; frame != history_.rend() && held; ++frame) {
            // The first match within 1.5 bins of the last one matched, not the nearest, so a chain
            // may drift that far per frame.
            const auto same = std::find_if(frame->begin(), frame->end(), [&](const Peak& p) {
                return std::fabs(p.bin - oldest->bin) <= SamePeakBins;
            });
            held = same != frame->end();
            if (held) {
                oldest = &*same;
                loud = loud && oldest->howl.prominenceDb >= settings_.minProminenceDb;
            }
        }
        // Compares tops, not prominence: with the defaults, -20 dB now against -18.5 in the oldest
        // frame fails.
        if (!held || now.levelDb < oldest->levelDb - settings_.maxFallDb)
            continue;
        if (!loud) {
            building_ = building_ || now.levelDb >= oldest->levelDb + settings_.buildingRiseDb;
            continue;
        }
        if (!strongest || now.howl.prominenceDb > strongest->prominenceDb)
            strongest = now.howl;
    }
    return strongest;
}

} // namespace kdsp::tune
