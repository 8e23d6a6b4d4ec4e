/*
 * Tests the layer that maps words to store slots. ResolveTargets turns a dotted name, a wildcard
 * pattern or a PAGE:SLOT address into targets. ParseTargetValue reads text in the parameter's
 * unit, or as a plain number when raw is set, and range-checks it. NamedValueLine and
 * SentValueLine turn a slot and value back into text. The tests chain them as a command would:
 * resolve, parse with the first target, then format.
 */
#include "cli/named_values.h"

#include <gtest/gtest.h>

namespace kdsp::cli {
namespace {

TEST(NamedValues, WordsResolveToStoreSlots) {
    // count is how many targets the word yields; first and byAddress are only checked when count
    // is above 0; error is the exact message, empty on success.
    struct Case {
        const char* word;
        std::size_t count;
        Tag first;
        bool byAddress;
        const char* error;
    } cases[] = {
        {"music.left.eq.3.gain", 1, makeTag(0, 22), false, ""},
        {"music.right.eq.*.q", 15, makeTag(1, 3), false, ""},
        {"8:12", 1, makeTag(8, 12), true, ""},
        {"0:87", 1, makeTag(0, 87), true, ""}, // no name, still an address
        {"31:0", 0, 0, false, "'31:0' is not a PAGE:SLOT inside the store"},
        {"0:-1", 0, 0, false, "'0:-1' is not a PAGE:SLOT inside the store"},
        {"music.left.eq.3", 0, 0, false, "no parameter named 'music.left.eq.3'; see kdsp params"},
        {"x*", 0, 0, false, "no parameter matches 'x*'; see kdsp params"},
    };
    // The rows show a wildcard expanding (music.right.eq.*.q gives 15 targets starting at 1:3) and
    // an unnamed address still resolving. They also show that a partial name such as
    // music.left.eq.3 matches nothing without a *.
    for (const Case& c : cases) {
        std::string error;
        const auto targets = ResolveTargets(c.word, error);
        // ASSERT stops the case before targets[0] is read from an empty result.
        ASSERT_EQ(targets.size(), c.count) << c.word;
        EXPECT_EQ(error, c.error) << c.word;
        if (c.count > 0) {
            EXPECT_EQ(targets[0].tag, c.first) << c.word;
            EXPECT_EQ(targets[0].byAddress, c.byAddress) << c.word;
        }
    }
}

TEST(NamedValues, ValuesAreParsedInTheParametersTermsAndRangeChecked) {
    // value is the stored number the text maps to, or nullopt when refused. For example, the same
    // gain slot takes "3.4dB" in unit form or "137" with raw, both giving 137.
    struct Case {
        const char* word;
        const char* text;
        bool raw;
        std::optional<std::int32_t> value;
        const char* error;
    } cases[] = {
        {"music.left.eq.3.gain", "3.4dB", false, 137, ""},
        {"music.left.eq.3.freq", "1.2kHz", false, 213, ""},
        {"music.hpf.type", "12dB Butterworth", false, 3, ""},
        {"music.left.eq.3.gain", "137", true, 137, ""},
        {"8:12", "20", false, 20, ""},
        {"8:12", "65535", false, 65535, ""},
        {"deq.1.eq.gain", "-13dB", false, std::nullopt,
         "deq.1.eq.gain takes -12.0dB..12.0dB, not '-13dB'"},
        {"music.right.eq.1.shelf_q", "2.0", false, std::nullopt,
         "music.right.eq.1.shelf_q takes 0.40..1.60, not '2.0'"},
        {"music.left.eq.3.gain", "3.4dB", true, std::nullopt,
         "music.left.eq.3.gain takes 0..180 with --raw, not '3.4dB'"},
        {"output.mode", "party", false, std::nullopt,
         "output.mode takes one of sing, disco, not 'party'"},
        {"8:12", "-1", false, std::nullopt, "8:12 takes a VALUE 0..65535, not '-1'"},
        {"8:12", "3.4dB", false, std::nullopt, "8:12 takes a VALUE 0..65535, not '3.4dB'"},
    };
    // Rows with an address show that addresses take only plain numbers 0..65535: "-1" and a unit
    // such as dB are refused.
    for (const Case& c : cases) {
        std::string error;
        const auto targets = ResolveTargets(c.word, error);
        ASSERT_EQ(targets.size(), 1u) << c.word;
        EXPECT_EQ(ParseTargetValue(targets[0], c.text, c.raw, error), c.value) << c.word;
        // The error is checked on success too, where it must stay empty.
        EXPECT_EQ(error, c.error) << c.word;
    }
}

// With raw true the number is printed as is. An unnamed slot prints its address. A value outside
// the range is printed as a number followed by the range, as with 13 for music.hpf.type.
TEST(NamedValues, LinesNameTheSlotAndShowItsText) {
    EXPECT_EQ(NamedValueLine(makeTag(0, 22), 137), "music.left.eq.3.gain = 3.4dB");
    EXPECT_EQ(NamedValueLine(makeTag(0, 22), 137, true), "music.left.eq.3.gain = 137");
    EXPECT_EQ(NamedValueLine(makeTag(0, 87), 5), "0:87 = 5");
    EXPECT_EQ(NamedValueLine(makeTag(0, 4), 13),
              "music.hpf.type = 13 (outside Bypass..36dB Link-Riley)");
}

// A typed number between two of the box's steps is sent as the nearest one,
// and the line says so.
TEST(NamedValues, SentLinesSayWhenAValueWasRounded) {
    // typed is the user's text. Worked rows: 3.5dB is sent as 3.6dB on a 0.2dB step, pitch 2.5 as
    // 3, and "1k" shows as 1000Hz. A slot typed as 8:12 is printed under its name.
    struct Case {
        const char* word;
        const char* typed;
        bool raw;
        const char* line;
    } cases[] = {
        {"music.left.eq.3.gain", "3.4dB", false, "music.left.eq.3.gain = 3.4dB"},
        {"music.left.eq.3.gain", "3.40", false, "music.left.eq.3.gain = 3.4dB"},
        {"music.left.eq.3.gain", "3.5dB", false,
         "music.left.eq.3.gain = 3.6dB (rounded from 3.5dB to the box's step of 0.2dB)"},
        {"music.pitch", "2.5", false, "music.pitch = 3 (rounded from 2.5 to the box's step)"},
        {"music.pitch", "2", false, "music.pitch = 2"},
        {"music.left.eq.3.freq", "1k", false, "music.left.eq.3.freq = 1000Hz"},
        {"music.hpf.type", "12dB Butterworth", false, "music.hpf.type = 12dB Butterworth"},
        {"music.left.eq.3.gain", "137", true, "music.left.eq.3.gain = 137"},
        {"8:12", "20", false, "main.sing.left.limiter.threshold = 20"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto targets = ResolveTargets(c.word, error);
        ASSERT_EQ(targets.size(), 1u) << c.word;
        const auto value = ParseTargetValue(targets[0], c.typed, c.raw, error);
        // ASSERT keeps *value from being read when parsing failed.
        ASSERT_TRUE(value) << error;
        EXPECT_EQ(SentValueLine(targets[0], *value, c.typed, c.raw), c.line);
    }
}

} // namespace
} // namespace kdsp::cli
