/*
 * Describes each crossover kind as at most two weighted sections, and builds once the response
 * window of every kind in both directions. Each window is the weighted sum of section windows from
 * CrossoverSectionWindow, kept in a static made on first use. Lookups of a kind outside 0..12 give
 * null.
 */
#include "dsp/crossover.h"

#include "dsp/sections.h"

#include <array>
#include <cstddef>

namespace kdsp::dsp {

namespace {

// Equal sections are merged (Q577 + 2 x Q577 is 3 x Q577, 2 x (A + B) is
// 2A + 2B): with weights of 1, 2 and 3 that gives the same single-precision
// sums of windows.
constexpr CrossoverSection Flat{SectionKind::Flat};
constexpr CrossoverSection First{SectionKind::First};
constexpr CrossoverSection Q577{SectionKind::Q577};
constexpr CrossoverSection Q707{SectionKind::Q707};
constexpr CrossoverSection Pair40{SectionKind::Pair, 4, 0};
constexpr CrossoverSection Pair41{SectionKind::Pair, 4, 1};
constexpr CrossoverSection Pair30{SectionKind::Pair, 3, 0};

// Indexed by kind: kind 11 is Pair40 once plus Pair41 twice, and kind 0 is a single flat section.
// An empty second term has weight 0 and is skipped.
constexpr std::array<CrossoverComposition, CrossoverKindCount> Compositions{{
    {{Flat, 1}, {}},
    {{First, 1}, {}},
    {{Q577, 1}, {}},
    {{Q707, 1}, {}},
    {{First, 2}, {}},
    {{Q577, 1}, {First, 1}},
    {{Q707, 1}, {First, 1}},
    {{Q577, 2}, {}},
    {{Pair40, 1}, {Pair41, 1}},
    {{Q707, 2}, {}},
    {{Q577, 3}, {}},
    {{Pair40, 1}, {Pair41, 2}},
    {{Pair30, 2}, {First, 2}},
}};

ResponseWindow ComposedWindow(const CrossoverComposition& c, bool lowPass) {
    ResponseWindow window;
    CrossoverSectionWindow(window, c.first.section, lowPass);
    // With a single term the window is scaled only when its weight is not 1, so a weight-1 window
    // is kept exactly as it was made.
    if (c.second.weight == 0) {
        if (c.first.weight != 1) {
            const auto w = static_cast<float>(c.first.weight);
            for (float& v : window)
                v *= w;
        }
        return window;
    }
    ResponseWindow other;
    CrossoverSectionWindow(other, c.second.section, lowPass);
    const auto w1 = static_cast<float>(c.first.weight);
    const auto w2 = static_cast<float>(c.second.weight);
    // Each point is w1 times the first window plus w2 times the second: for kind 12, a point where
    // they read -3 and -1 gives 2 x -3 + 2 x -1 = -8 dB.
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = w1 * window[i] + w2 * other[i];
    return window;
}

// [low pass][kind]
using CrossoverWindows = std::array<std::array<ResponseWindow, CrossoverKindCount>, 2>;

CrossoverWindows MakeCrossoverWindows() {
    CrossoverWindows windows;
    // Index 0 holds the high-pass windows and index 1 the low-pass ones, matching the lookup in
    // CrossoverWindow.
    for (std::size_t low = 0; low < 2; ++low) {
        for (std::size_t kind = 0; kind < Compositions.size(); ++kind)
            windows[low][kind] = ComposedWindow(Compositions[kind], low == 1);
    }
    return windows;
}

} // namespace

const CrossoverComposition* CrossoverCompositionOf(int kind) {
    if (kind < 0 || kind >= CrossoverKindCount)
        return nullptr;
    return &Compositions[static_cast<std::size_t>(kind)];
}

const ResponseWindow* CrossoverWindow(int kind, bool lowPass) {
    if (kind < 0 || kind >= CrossoverKindCount)
        return nullptr;
    // The table is made on the first valid call; the language runs this initialisation once, even
    // when callers arrive together.
    static const CrossoverWindows windows = MakeCrossoverWindows();
    return &windows[lowPass ? 1 : 0][static_cast<std::size_t>(kind)];
}

bool CrossoverResponse(ResponseCurve& curve, double hz, int kind, bool lowPass) {
    const ResponseWindow* window = CrossoverWindow(kind, lowPass);
    if (window == nullptr)
        return false;
    // The window is centred at SectionCentreHz of the corner frequency, the same way bands are
    // placed.
    PlaceWindow(*window, SectionCentreHz(hz), curve);
    return true;
}

} // namespace kdsp::dsp
