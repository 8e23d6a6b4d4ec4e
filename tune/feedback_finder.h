#pragma once

#include "tune/eq_fit.h"
#include "tune/howl_detector.h"

#include <optional>
#include <span>
#include <vector>

namespace kdsp::tune {

// What the finder changes, through the console: the level the user raises
// (in the level control's steps) and the microphone's equaliser bands.
class FinderHost {
public:
    virtual ~FinderHost() = default;
    virtual void setLevel(int level) = 0;
    // One cut placed or deepened: one undo step. `number` counts from 1.
    virtual void setBand(int number, const BoxBand& band) = 0;
};

struct FinderSettings {
    int maxLevel = 0;          // the ramp never goes above this
    int maxCuts = 6;           // bands the finder may use at most
    int ticksPerStep = 4;      // ticks between one level step and the next
    int stepsBackAfterCut = 3; // the level goes down this much after a cut
    int ticksToSettle = 4;     // ticks after a cut before the ramp resumes
    int ticksToFinish = 8;     // quiet ticks at the top before the finder ends
    // While a howl builds, a step (or the top) is held this many times as
    // long at most: where the sound takes long to go round, a howl takes
    // long to build, and raising on (or ending) meanwhile would overshoot
    // it (or miss it).
    int mostHoldFactor = 4;
    HowlSettings howl;
};

// A cut the finder placed.
struct PlacedCut {
    int band = 0; // from 1
    double hz = 0.0;
    BoxBand setting;
};

// Rings out a microphone: raises the level step by step while watching the
// spectrum, and on a howl stops, places a narrow cut on a free band (or
// deepens its own cut there), lowers the level and goes on; it ends when
// the top level holds without a howl, when its bands are used up, or when
// the user stops it, and always leaves the level where the user had it.
// Bands the user had set are never touched. Driven by tick() and by
// spectrum frames; it reads no clock.
class FeedbackFinder {
public:
    enum class State { Idle, Raising, Settling, Finished };

    FeedbackFinder(FinderHost& host, double binHz, FinderSettings settings);

    // Starts from the user's level with the microphone EQ's bands as they
    // are now (the bypassed ones are free).
    void start(int userLevel, std::span<const BoxBand> bands);
    // The user stops: the level goes back, the cuts stay.
    void stop();

    void tick();
    void addSpectrum(std::span<const double> levelsDb);

    State state() const { return state_; }
    int level() const { return level_; }
    const std::vector<PlacedCut>& cuts() const { return cuts_; }
    // Why the finder finished, for the user: "done", "no free band", "stopped".
    const char* outcome() const { return outcome_; }

private:
    void cut(const Howl& howl);
    void finish(const char* why);
    void setLevel(int level);
    // Whether a hold of `ticks` is over: at once when nothing builds, else
    // only at its longest.
    bool holdDone(int ticks) const;

    FinderHost& host_;
    FinderSettings settings_;
    HowlDetector detector_;
    State state_ = State::Idle;
    int userLevel_ = 0;
    int level_ = 0;
    int ticks_ = 0;
    std::vector<int> freeBands_;
    std::vector<PlacedCut> cuts_;
    const char* outcome_ = "";
};

// The cut for a howl: Q from how narrow it is, depth from how far it
// stands out, on the box's frequency list, Q list and gain steps.
BoxBand CutFor(const Howl& howl);

} // namespace kdsp::tune
