/*
 * Runs the ring-out as a state machine. start records the user's level and the bypassed bands as
 * free. tick counts time, stepping the level up in Raising and waiting out Settling after a cut.
 * addSpectrum feeds the detector only while Raising, and a howl goes to cut, which places or
 * deepens a band, lowers the level and enters Settling. finish restores the user's level, and
 * CutFor turns a howl into a band on the box's steps.
 */
#include "tune/feedback_finder.h"

#include <algorithm>
#include <cmath>

namespace kdsp::tune {

namespace {

constexpr double LowestCutQ = 4.0;
constexpr double HighestCutQ = 16.0;
constexpr double ShallowestCutDb = 3.0;
constexpr double DeepestCutDb = 12.0;
// A cut this close to a new howl is deepened rather than doubled.
constexpr double SameCutOctaves = 1.0 / 12.0;
constexpr int DeepenSteps = 15; // 3 dB

} // namespace

BoxBand CutFor(const Howl& howl) {
    // A howl is as narrow as the analysis shows; its cut is a little wider
    // so the frequency may drift, and deeper the more it stands out.
    const double bandwidth = std::max(howl.widthOctaves, 1.0 / 48.0) * 2.0;
    const double ratio = std::exp2(bandwidth);
    // Q follows sqrt(r)/(r-1) with r = 2^bandwidth. A howl 1/12 octave wide gets bandwidth 1/6, r
    // ≈ 1.122 and Q ≈ 8.7, while the narrowest, 1/24 octave, gives about 35 and is clamped to 16.
    const double q = std::clamp(std::sqrt(ratio) / (ratio - 1.0), LowestCutQ, HighestCutQ);
    // A prominence of 15 dB gives the shallowest 3 dB, 30 dB gives 8 dB, and 42 dB or more is
    // capped at 12 dB.
    const double depth = std::clamp(ShallowestCutDb + (howl.prominenceDb - 15.0) / 3.0,
                                    ShallowestCutDb, DeepestCutDb);
    return {dsp::PeakingBand, static_cast<int>(std::lround(FrequencyIndexOf(howl.hz))),
            static_cast<int>(std::lround(GainIndexOf(-depth))),
            static_cast<int>(std::lround(QIndexOf(q)))};
}

FeedbackFinder::FeedbackFinder(FinderHost& host, double binHz, FinderSettings settings)
    : host_(host), settings_(settings), detector_(binHz, settings.howl) {}

void FeedbackFinder::start(int userLevel, std::span<const BoxBand> bands) {
    userLevel_ = userLevel;
    level_ = userLevel;
    ticks_ = 0;
    cuts_.clear();
    freeBands_.clear();
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (bands[b].type == dsp::BypassedBand)
            freeBands_.push_back(static_cast<int>(b) + 1);
    detector_.reset();
    outcome_ = "";
    state_ = State::Raising;
}

void FeedbackFinder::stop() {
    if (state_ == State::Raising || state_ == State::Settling)
        finish("stopped");
}

void FeedbackFinder::setLevel(int level) {
    if (level == level_)
        return;
    level_ = level;
    host_.setLevel(level);
}

void FeedbackFinder::finish(const char* why) {
    setLevel(userLevel_);
    outcome_ = why;
    state_ = State::Finished;
}

void FeedbackFinder::tick() {
    ++ticks_;
    if (state_ == State::Settling && ticks_ >= settings_.ticksToSettle) {
        detector_.reset();
        ticks_ = 0;
        state_ = State::Raising;
        return;
    }
    if (state_ != State::Raising)
        return;
    if (level_ >= settings_.maxLevel) {
        if (holdDone(settings_.ticksToFinish))
            finish("done");
        return;
    }
    if (holdDone(settings_.ticksPerStep)) {
        setLevel(level_ + 1);
        ticks_ = 0;
    }
}

bool FeedbackFinder::holdDone(int ticks) const {
    // With ticksPerStep 4 and mostHoldFactor 4, the step ends at tick 4 when nothing builds,
    // otherwise at tick 16. A factor below 1 is treated as 1.
    return ticks_ >= ticks &&
           (!detector_.building() || ticks_ >= ticks * std::max(1, settings_.mostHoldFactor));
}

void FeedbackFinder::addSpectrum(std::span<const double> levelsDb) {
    if (state_ != State::Raising)
        return;
    if (const auto howl = detector_.add(levelsDb))
        cut(*howl);
}

void FeedbackFinder::cut(const Howl& howl) {
    const auto own = std::find_if(cuts_.begin(), cuts_.end(), [&](const PlacedCut& c) {
        return std::fabs(std::log2(c.hz / howl.hz)) < SameCutOctaves;
    });
    // Index 0 is the lowest gain step. A cut already there cannot deepen, so it falls through and
    // places a new band if one is left.
    if (own != cuts_.end() && own->setting.gain > 0) {
        own->setting.gain = std::max(0, own->setting.gain - DeepenSteps);
        host_.setBand(own->band, own->setting);
    } else if (static_cast<int>(cuts_.size()) < settings_.maxCuts && !freeBands_.empty()) {
        const PlacedCut placed{freeBands_.front(), howl.hz, CutFor(howl)};
        freeBands_.erase(freeBands_.begin());
        cuts_.push_back(placed);
        host_.setBand(placed.band, placed.setting);
    } else {
        finish("no free band");
        return;
    }
    // The level never drops below the user's. For example, user 10 at level 14 with 3 steps back
    // goes to 11.
    setLevel(std::max(userLevel_, level_ - settings_.stepsBackAfterCut));
    detector_.reset();
    ticks_ = 0;
    state_ = State::Settling;
}

} // namespace kdsp::tune
