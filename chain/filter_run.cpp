#include "chain/filter_run.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::chain {

void FilterRun::design(std::span<const dsp::BiquadCoefficients> sections) {
    const bool same =
        sections.size() == sections_.size() &&
        std::equal(sections.begin(), sections.end(), sections_.begin(),
                   [](const dsp::BiquadCoefficients& c, const Section& s) { return c == s.c; });
    if (same)
        return;
    fading_ = sections_;
    fade_ = true;
    // The new cascade starts from the old state where a section stays in
    // place, so that an unchanged band does not restart.
    std::vector<Section> next(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        next[i].c = sections[i];
        if (i < sections_.size()) {
            next[i].s1 = sections_[i].s1;
            next[i].s2 = sections_[i].s2;
        }
    }
    sections_ = std::move(next);
}

void FilterRun::run(std::vector<Section>& sections, std::span<float> block) {
    // Transposed direct form II with the state in double precision: a low
    // corner at 48 kHz loses its shape in single precision.
    for (Section& s : sections) {
        const double b0 = s.c.b0, b1 = s.c.b1, b2 = s.c.b2, a1 = s.c.a1, a2 = s.c.a2;
        double s1 = s.s1, s2 = s.s2;
        for (float& sample : block) {
            const double x = sample;
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            sample = static_cast<float>(y);
        }
        s.s1 = s1;
        s.s2 = s2;
    }
}

void FilterRun::process(std::span<float> block, std::span<float> scratch) {
    if (!fade_) {
        run(sections_, block);
        return;
    }
    const std::span<float> old = scratch.first(block.size());
    std::copy(block.begin(), block.end(), old.begin());
    run(fading_, old);
    run(sections_, block);
    const double step = 1.0 / static_cast<double>(block.size() + 1);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const double t = step * static_cast<double>(i + 1);
        block[i] = static_cast<float>(t * block[i] + (1.0 - t) * old[i]);
    }
    fading_.clear();
    fade_ = false;
}

void FilterRun::clear() {
    for (Section& s : sections_)
        s.s1 = s.s2 = 0.0;
    fading_.clear();
    fade_ = false;
}

} // namespace kdsp::chain
