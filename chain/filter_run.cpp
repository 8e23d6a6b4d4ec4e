#include "chain/filter_run.h"

#include <algorithm>
#include <array>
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

namespace {

// Runs N sections in one pass over the block. Each section's recursion is a
// chain of dependent multiply-adds; interleaving N of them lets the
// processor overlap the chains instead of waiting on one.
template <std::size_t N, typename Section>
void RunFused(Section* sections, std::span<float> block) {
    std::array<double, N> b0, b1, b2, a1, a2, s1, s2;
    for (std::size_t k = 0; k < N; ++k) {
        b0[k] = sections[k].c.b0;
        b1[k] = sections[k].c.b1;
        b2[k] = sections[k].c.b2;
        a1[k] = sections[k].c.a1;
        a2[k] = sections[k].c.a2;
        s1[k] = sections[k].s1;
        s2[k] = sections[k].s2;
    }
    for (float& sample : block) {
        double x = sample;
        for (std::size_t k = 0; k < N; ++k) {
            const double y = b0[k] * x + s1[k];
            s1[k] = b1[k] * x - a1[k] * y + s2[k];
            s2[k] = b2[k] * x - a2[k] * y;
            x = y;
        }
        sample = static_cast<float>(x);
    }
    for (std::size_t k = 0; k < N; ++k) {
        sections[k].s1 = s1[k];
        sections[k].s2 = s2[k];
    }
}

} // namespace

void FilterRun::run(std::vector<Section>& sections, std::span<float> block) {
    // Transposed direct form II with the state in double precision: a low
    // corner at 48 kHz loses its shape in single precision.
    std::size_t k = 0;
    for (; k + 8 <= sections.size(); k += 8)
        RunFused<8>(sections.data() + k, block);
    if (k + 4 <= sections.size()) {
        RunFused<4>(sections.data() + k, block);
        k += 4;
    }
    if (k + 2 <= sections.size()) {
        RunFused<2>(sections.data() + k, block);
        k += 2;
    }
    if (k < sections.size())
        RunFused<1>(sections.data() + k, block);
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
