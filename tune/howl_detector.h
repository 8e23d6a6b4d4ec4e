#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace kdsp::tune {

// A howl: a narrow peak standing out of the spectrum that grows or holds
// over several frames.
struct Howl {
    double hz = 0.0;
    double prominenceDb = 0.0; // above the spectrum around it
    double widthOctaves = 0.0; // at 6 dB below the peak
};

struct HowlSettings {
    double minProminenceDb = 15.0;
    double maxWidthOctaves = 1.0 / 12.0;
    int framesToConfirm = 3;                 // the peak must stand out in this many frames in a row
    double maxFallDb = 1.0;                  // and may fall by no more than this over them
    double neighbourhoodOctaves = 1.0 / 3.0; // where "around it" is measured
    double lowestHz = 60.0;
    double highestHz = 16000.0;
    // A narrow peak this far out in every frame kept, grown by this much
    // from the first of them to the last, is a howl still building.
    double buildingProminenceDb = 10.0;
    double buildingRiseDb = 1.0;
};

// Watches successive level spectra (dB per bin, bins evenly spaced from
// 0 Hz by `binHz`) and reports the strongest howl once it is confirmed.
class HowlDetector {
public:
    HowlDetector(double binHz, HowlSettings settings = {});

    // Takes the next frame; the strongest confirmed howl, if any.
    std::optional<Howl> add(std::span<const double> levelsDb);

    // Whether the last frame holds a narrow peak that is growing but not yet
    // a howl: a loop that goes round slowly builds its howl over many frames.
    bool building() const { return building_; }

    // Forgets every frame seen: after a change to the loop, old peaks say
    // nothing about the new one.
    void reset() {
        history_.clear();
        building_ = false;
    }

private:
    struct Peak {
        double bin = 0.0; // interpolated
        double levelDb = 0.0;
        Howl howl;
    };
    std::vector<Peak> peaksOf(std::span<const double> levelsDb, double minProminenceDb) const;

    double binHz_;
    HowlSettings settings_;
    // The last frames' peaks, down to buildingProminenceDb.
    std::deque<std::vector<Peak>> history_;
    bool building_ = false;
};

} // namespace kdsp::tune
