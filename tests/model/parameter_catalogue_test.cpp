/*
 * Checks the catalogue that gives console addresses dotted names, ranges and value text. Each
 * entry is looked up by name and by tag in both directions, sample names are pinned to their page
 * and slot, and the name fields block, channel, mode and band are read back. Ranges are checked
 * against LimitValue and FormatParameter, and globs against store order. ParseValueText is checked
 * against typed text, ending with a sweep that every shown value parses back to its index.
 */
#include "model/address_resolution.h"
#include "model/parameter_catalogue.h"

#include <climits>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace kdsp {
namespace {

// Every test reads the one catalogue that Parameters returns.
const ParameterCatalogue& catalogue() {
    return Parameters();
}

// Names start with a lower-case letter, and later dot-separated parts may start with a digit, as
// band numbers do. Inside the loop, every name and every tag must be new, every tag must lie in
// the page table, and find by name and find by tag must return the same entry.
TEST(ParameterCatalogue, NamesAreUniqueDottedLowerCaseAndRoundTripWithTags) {
    const std::regex scheme("[a-z][a-z0-9_]*(\\.[a-z0-9_]+)*");
    std::set<std::string> names;
    std::set<Tag> tags;
    for (const Parameter& p : catalogue().all()) {
        EXPECT_TRUE(std::regex_match(p.name, scheme)) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << "two entries named " << p.name;
        EXPECT_TRUE(tags.insert(p.tag).second) << "two entries at " << p.tag << ": " << p.name;
        EXPECT_TRUE(PageTable::contains(p.tag)) << p.name;
        ASSERT_NE(catalogue().find(p.name), nullptr);
        EXPECT_EQ(catalogue().find(p.name)->tag, p.tag);
        ASSERT_NE(catalogue().find(p.tag), nullptr);
        EXPECT_EQ(catalogue().find(p.tag)->name, p.name);
    }
    // find returns null where there is no entry: band 16 of the left equaliser, and music slot 87.
    EXPECT_EQ(catalogue().find("music.left.eq.16.gain"), nullptr);
    EXPECT_EQ(catalogue().find(makeTag(PageMusic, 87)), nullptr);
}

// Sample names paired with the page and slot their tag is built from, covering each block, channel
// form and kind of field.
TEST(ParameterCatalogue, NamesFollowTheScheme) {
    struct Case {
        const char* name;
        int page, slot;
    } cases[] = {
        {"music.pitch", 0, 3},
        {"music.input.rca1.gain", 0, 0},
        {"music.input.usb.gain", 0, 94},
        {"music.hpf.type", 0, 4},
        {"music.hpf.freq", 0, 5},
        {"music.main_hpf.freq", 0, 92},
        {"music.eq.bypass", 0, 9},
        {"music.left.eq.3.gain", 0, 22},
        {"music.right.eq.3.q", 1, 13},
        {"music.right.eq.15.shelf_q", 1, 74},
        {"output.mode", 0, 86},
        {"deq.2.trigger", 2, 11},
        {"deq.2.eq.gain", 2, 14},
        {"deq.3.ratio", 2, 30},
        {"mic1.eq.12.freq", 3, 71},
        {"mic2.limiter.ratio", 4, 8},
        {"mic.link", 3, 13},
        {"echo_a.delay", 5, 5},
        {"echo_b.right.delay", 6, 8},
        {"reverb.eq.7.shelf_q", 7, 45},
        {"main.sing.left.delay", 8, 10},
        {"main.disco.right.mute", 11, 11},
        {"surround.sing.right.eq.1.type", 14, 21},
        {"center.sing.limiter.threshold", 16, 12},
        {"sub.disco.eq.2.type", 19, 26},
        {"record.right.mute", 20, 11},
        {"aux.music.1.gain", 21, 3},
        {"aux.mic.1.type", 21, 16},
        {"aux.mic.3.gain_min", 21, 42},
        {"hint1.eq.4.gain", 22, 18},
        {"hint3.eq.1.type", 24, 1},
        {"system.volume.music", 25, 1},
        {"system.volume.start.effect", 25, 8},
        {"music.left.eq.reset", 26, 0},
        {"aux.eq.reset", 26, 18},
        {"system.hint_mode", 30, 34},
    };
    for (const Case& c : cases) {
        const Parameter* p = catalogue().find(c.name);
        // ASSERT ends the test at the first missing name rather than dereferencing null.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->tag, makeTag(c.page, c.slot)) << c.name;
    }
    // A left/right pair keeps its limiter on the left page only.
    EXPECT_EQ(catalogue().find("main.sing.right.limiter.threshold"), nullptr);
    EXPECT_EQ(catalogue().find(makeTag(10, 12)), nullptr);
}

// The name fields are split out of surround.disco.right.eq.7.q. viewTag is the address an entry
// shows at: the main right delay shows at page 10 slot 10, and the disco surround right mute at
// page 14 slot 11.
TEST(ParameterCatalogue, BlockChannelModeAndBand) {
    const Parameter* p = catalogue().find("surround.disco.right.eq.7.q");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->block, "surround");
    EXPECT_EQ(p->channel, "right");
    EXPECT_EQ(p->mode, "disco");
    EXPECT_EQ(p->band, 7);
    EXPECT_EQ(catalogue().find("main.sing.right.delay")->viewTag, makeTag(10, 10));
    EXPECT_EQ(catalogue().find("surround.disco.right.mute")->viewTag, makeTag(14, 11));
}

// For every entry, limiting INT_MIN gives lower, upper is left unchanged, and limiting INT_MAX
// gives at least upper. So a catalogue range never reaches beyond what LimitValue allows, and the
// lower value must also have text.
TEST(ParameterCatalogue, RangesAgreeWithLimitValue) {
    for (const Parameter& p : catalogue().all()) {
        EXPECT_EQ(LimitValue(p.kind, INT_MIN, p.context), p.lower) << p.name;
        EXPECT_EQ(LimitValue(p.kind, p.upper, p.context), p.upper) << p.name;
        EXPECT_LE(p.upper, LimitValue(p.kind, INT_MAX, p.context)) << p.name;
        EXPECT_FALSE(FormatParameter(p, p.lower).empty()) << p.name;
    }
    struct Case {
        const char* name;
        int lower, upper;
        const char* lowerText;
        const char* upperText;
    } cases[] = {
        {"music.left.eq.3.gain", 0, 180, "-24.0dB", "12.0dB"},
        {"deq.1.eq.gain", 60, 180, "-12.0dB", "12.0dB"},
        {"music.right.eq.3.q", 0, 100, "0.40", "128.00"},
        {"music.right.eq.3.shelf_q", 0, 24, "0.40", "1.60"},
        {"aux.music.1.gain_max", 120, 180, "0.0dB", "12.0dB"},
        {"aux.mic.2.gain_min", 60, 120, "-12.0dB", "0.0dB"},
        {"echo_a.repeat", 0, 90, "0%", "90%"},
        {"echo_b.right.predelay", 0, 50, "0%", "50%"},
        {"reverb.predelay", 0, 100, "0ms", "200ms"},
        {"main.sing.left.delay", 0, 500, "0.0ms", "50.0ms"},
        {"system.volume.music", 0, 84, "0", "84"},
        {"music.hpf.type", 0, 12, "Bypass", "36dB Link-Riley"},
        {"music.input.source", 0, 5, "AUTO", "USB"},
        {"system.mode", 0, 15, "1", "16"},
        {"deq.1.trigger", 0, 2, "Off", "Above"},
    };
    // Formatting INT_MIN and INT_MAX gives the end texts, so FormatParameter limits a value before
    // choosing its text. The gain scale puts 0.0dB at 120 in 0.2dB steps, so the dynamic-equaliser
    // floor of 60 reads -12.0dB.
    for (const Case& c : cases) {
        const Parameter* p = catalogue().find(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->lower, c.lower) << c.name;
        EXPECT_EQ(p->upper, c.upper) << c.name;
        EXPECT_EQ(FormatParameter(*p, INT_MIN), c.lowerText) << c.name;
        EXPECT_EQ(FormatParameter(*p, INT_MAX), c.upperText) << c.name;
    }
    // The range note of the aux music gain mentions the gain_max entry.
    EXPECT_NE(catalogue().find("aux.music.2.gain")->rangeNote.find("aux.music.2.gain_max"),
              std::string::npos);
}

// match returns entries in store order, with band 1 first and band 15 last. The single-character ?
// in hint? picks up the three hint pages.
TEST(ParameterCatalogue, GlobsSelectInStoreOrder) {
    const auto gains = catalogue().match("music.left.eq.*.gain");
    ASSERT_EQ(gains.size(), 15u);
    EXPECT_EQ(gains.front()->name, "music.left.eq.1.gain");
    EXPECT_EQ(gains.back()->name, "music.left.eq.15.gain");
    EXPECT_EQ(catalogue().match("*.eq.reset").size(), 19u);
    EXPECT_EQ(catalogue().match("hint?.eq.1.type").size(), 3u);
    EXPECT_TRUE(catalogue().match("nothing*").empty());

    struct Case {
        const char* glob;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "music.pitch", true},
        {"music.*", "music.left.eq.1.q", true},
        {"*.q", "music.left.eq.1.shelf_q", false},
        {"*q", "music.left.eq.1.shelf_q", true},
        {"music.pitch", "music.pitch", true},
        {"music.pitc", "music.pitch", false},
        {"m*c*.pitch", "music.pitch", true},
        {"", "music.pitch", false},
    };
    // * matches any run of characters, so *.q needs a literal .q at the end: shelf_q fails it,
    // while *q passes. Without wildcards the whole name must match, and an empty glob matches
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(GlobMatches(c.glob, c.name), c.matches) << c.glob << " ~ " << c.name;
}

// Units may be left out or spaced, a leading + is accepted, and list items match regardless of
// case. Gain is 0.0dB at 120 in 0.2dB steps, so 3.4dB is 17 steps up, giving 137. Text beyond a
// scale still gives an index outside it (181, 361, -1). nullopt is kept for a wrong unit, no
// number, empty text, an unknown item, a ratio not in the list, and kind None.
TEST(ValueText, ParsesNumbersWithUnitsAndListItems) {
    struct Case {
        ValueKind kind;
        const char* text;
        std::optional<int> index;
    } cases[] = {
        {ValueKind::Gain, "3.4dB", 137},
        {ValueKind::Gain, "3.4", 137},
        {ValueKind::Gain, "+3.4 dB", 137},
        {ValueKind::Gain, "-24dB", 0},
        {ValueKind::Gain, "12.2dB", 181},
        {ValueKind::Frequency, "1000Hz", 204},
        {ValueKind::Frequency, "1k", 204},
        {ValueKind::Frequency, "1.2kHz", 213},
        {ValueKind::Frequency, "1000", 204},
        {ValueKind::Frequency, "25kHz", 361}, // past the scale: out of range
        {ValueKind::Frequency, "10Hz", -1},
        {ValueKind::CrossoverFrequency, "20.2kHz", 360},
        {ValueKind::Q, "1.00", 16},
        {ValueKind::Q, "0", -1},
        {ValueKind::CrossoverType, "12dB Butterworth", 3},
        {ValueKind::CrossoverType, "12db butterworth", 3},
        {ValueKind::CrossoverType, "6dB 1st", 1},
        {ValueKind::BandType, "Bypass", 0},
        {ValueKind::BandType, "hseq", 3},
        {ValueKind::Ratio, "4", 10},
        {ValueKind::Release, "Atk x 4", 1},
        {ValueKind::Attack, "1.0ms", 2},
        {ValueKind::Attack, "1", 2},
        {ValueKind::Switch, "on", 1},
        {ValueKind::Phase, "inverted", 1},
        {ValueKind::InputSource, "usb", 5},
        {ValueKind::AuxGainStep, "0.4dB", 1},
        {ValueKind::OutputDelay, "50ms", 500},
        {ValueKind::Pitch, "+2", 9},
        {ValueKind::EchoRightTime, "-50%", 0},
        {ValueKind::GateThreshold, "-90dB", 0},
        {ValueKind::ModeIndex, "16", 15},
        {ValueKind::Gain, "loud", std::nullopt},
        {ValueKind::Gain, "3.4Hz", std::nullopt},
        {ValueKind::Gain, "", std::nullopt},
        {ValueKind::Frequency, "k", std::nullopt},
        {ValueKind::CrossoverType, "13dB", std::nullopt},
        {ValueKind::Ratio, "4.1", std::nullopt},
        {ValueKind::None, "1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseValueText(c.kind, c.text), c.index)
            << KindName(c.kind) << " '" << c.text << "'";
}

// Whatever a parameter shows reads back as the same index, so `get` output
// can be fed to `set`. Microphone gains show whole dB of half-dB steps and
// cannot round trip.
TEST(ValueText, EveryShownTextReadsBack) {
    // Microphone gains are skipped. Every other value from lower to upper is formatted and parsed
    // again, and the first mismatch ends the test.
    for (const Parameter& p : catalogue().all()) {
        if (p.kind == ValueKind::MicGain)
            continue;
        for (int v = p.lower; v <= p.upper; ++v) {
            const std::string text = FormatParameter(p, v);
            ASSERT_EQ(ParseValueText(p.kind, text), v) << p.name << " '" << text << "'";
        }
    }
}

} // namespace
} // namespace kdsp
