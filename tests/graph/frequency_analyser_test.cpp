/*
 * Tests when SpectrumAnalyser keeps a recorded block for its next compute(): only while it is on,
 * not frozen, not dragging and the block is not empty. It also tests that freezing holds the last
 * kept block. Each case builds a fresh analyser, sets its switches, records once, computes, and
 * then looks at the bins.
 */
#include "graph/frequency_analyser.h"

#include <gtest/gtest.h>
#include <vector>

namespace kdsp::graph {
namespace {

// A block that is anything but silence.
const std::vector<std::uint8_t> Loud(1024, 255);

// Only bins 0 and 5 are checked. A fresh analyser is expected to leave both at zero magnitude,
// while a kept all-255 block shows in at least one of them.
bool HasSound(const SpectrumAnalyser& analyser) {
    return dsp::Abs(analyser.bins()[0]) != 0.0f || dsp::Abs(analyser.bins()[5]) != 0.0f;
}

TEST(SpectrumAnalyser, KeepsBlocksOnlyWhileOnAndFree) {
    struct Case {
        bool on, frozen, dragging, empty;
        bool kept;
    };
    // Only the first row keeps its block; each other row turns off exactly one of its conditions.
    const Case cases[] = {
        {true, false, false, false, true}, {false, false, false, false, false},
        {true, true, false, false, false}, {true, false, true, false, false},
        {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SpectrumAnalyser analyser;
        analyser.setOn(c.on);
        analyser.setFrozen(c.frozen);
        analyser.setDragging(c.dragging);
        analyser.record(c.empty ? std::span<const std::uint8_t>() : Loud);
        analyser.compute();
        EXPECT_EQ(HasSound(analyser), c.kept) << c.on << c.frozen << c.dragging << c.empty;
    }
}

TEST(SpectrumAnalyser, AFrozenDisplayKeepsTheLastBlock) {
    SpectrumAnalyser analyser;
    analyser.setOn(true);
    analyser.record(Loud);
    analyser.setFrozen(true);
    // This block comes after the freeze, so the loud block recorded before it must be the one
    // compute() still sees.
    analyser.record(std::vector<std::uint8_t>(1024, 128));
    analyser.compute();
    EXPECT_TRUE(HasSound(analyser));
}

} // namespace
} // namespace kdsp::graph
