#pragma once

#include "dsp/filter_design.h"

#include <span>
#include <vector>

namespace kdsp::chain {

// A cascade of biquads running on a stream. New coefficients take effect at
// the next block, which is cross-faded from the old cascade to the new one
// so that a change never clicks.
class FilterRun {
public:
    // The sections to run from the next block on; an empty list is flat.
    void design(std::span<const dsp::BiquadCoefficients> sections);
    // Filters `block` in place; `scratch` holds at least as many samples.
    void process(std::span<float> block, std::span<float> scratch);
    void clear();

    int sectionCount() const { return static_cast<int>(sections_.size()); }

private:
    struct Section {
        dsp::BiquadCoefficients c;
        double s1 = 0.0;
        double s2 = 0.0;
    };
    static void run(std::vector<Section>& sections, std::span<float> block);

    std::vector<Section> sections_;
    std::vector<Section> fading_; // the cascade of the previous block
    bool fade_ = false;
};

} // namespace kdsp::chain
