#pragma once

#include "app/feedback/feedback_edits.h"
#include "measure/sound_io.h"
#include "model/bilingual.h"
#include "tune/eq_slots.h"
#include "tune/feedback_finder.h"
#include "tune/howl_levels.h"

#include <memory>
#include <optional>
#include <vector>

namespace kdsp {

// What the user chose for a run.
struct RingOutChoice {
    int mic = 1; // 1 or 2
    measure::SoundDevice input;
    int topVolume = 84; // the microphone volume never goes above it
    int volumeStep = 1; // the volume rises by this much a step
    int maxBands = 6;
};

// Rings out a microphone of the box through the console: the microphone
// volume goes up step by step as paced writes, the sound input is watched
// for a howl, and each howl gets a narrow cut on a band of that
// microphone's equaliser the user has not set (one undo step each). Every
// end (done, stopped, no band left, the sound or the link gone) puts the
// volume back where the user had it and says why. Driven by tick() every
// TickMs; it reads no clock.
class RingOut : private tune::FinderHost {
public:
    static constexpr int TickMs = 100;
    static constexpr int Rate = 48000;

    RingOut(FeedbackEdits& edits, measure::SoundIo& sound);
    ~RingOut() override;

    // False, with the reason in `why`, when the run cannot start.
    bool start(const RingOutChoice& choice, Bilingual& why);
    void tick();
    // The user stops: the volume goes back, the cuts stay.
    void stop();

    bool running() const {
        return finder_ && finder_->state() != tune::FeedbackFinder::State::Finished;
    }
    int volume() const { return volume_; }
    // The cuts of the last run, in the order placed.
    const std::vector<tune::PlacedCut>& cuts() const;
    // How the last run ended, for the user; empty while it runs.
    const Bilingual& outcome() const { return outcome_; }

private:
    void setLevel(int level) override;
    void setBand(int number, const tune::BoxBand& band) override;
    // Ends the run with the volume put back, saying `why`, where the volume
    // is, and `after`.
    void end(const Bilingual& why, const Bilingual& after = {});
    void finished();
    Bilingual backAt() const;

    FeedbackEdits& edits_;
    measure::SoundIo& sound_;
    RingOutChoice choice_;
    std::optional<tune::EqSlots> eq_;
    Tag volumeTag_ = 0;
    int userVolume_ = 0;
    int volume_ = 0;
    std::unique_ptr<measure::SoundStream> stream_;
    std::unique_ptr<tune::HowlSpectrum> spectrum_;
    std::unique_ptr<tune::FeedbackFinder> finder_;
    std::vector<float> heard_;
    int silentTicks_ = 0;
    Bilingual outcome_;
};

} // namespace kdsp
