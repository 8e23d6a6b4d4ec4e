/*
 * Tests the readable TOML form of presets in both directions: FormatReadablePreset writes values
 * as unit texts grouped in tables, with their range as a comment, and ParseReadablePreset reads
 * them back into tags and stored numbers. The round trip goes from a binary preset file to decoded
 * values, then to readable text, then to parsed values, and then to a store encoded again, which
 * must match the first file byte for byte. Other tests pin the accepted TOML spellings of a name,
 * bare numbers in the unit, raw numbers, input the TOML library cannot handle, and the error
 * prefix of each refusal, which names the line and the parameter.
 */
#include "model/parameter_catalogue.h"
#include "presets/preset_format.h"
#include "presets/preset_reader.h"
#include "presets/readable_preset.h"
#include "sim/box_defaults.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp {
namespace {

// Written into the header lines of every formatted text; the values test looks for both fields
// verbatim after the kind line.
const ReadableHeader Header{"kdsp test", "2026-01-02T03:04:05Z"};

// Every parameter at some value of its range, a different one per phase, so
// that a few stores walk through many texts of every scale.
ParameterStore spreadStore(int phase) {
    ParameterStore store = StartupStore();
    for (const Parameter& p : Parameters().all()) {
        const int span = p.upper - p.lower + 1;
        // The modulo keeps every value inside lower..upper. For example, lower 0, upper 255, tag
        // 22 and phase 1 give (154 + 97) % 256 = 251, and phase 2 gives (154 + 194) % 256 = 92.
        store.setValue(p.tag, p.lower + (p.tag * 7 + phase * 97) % span);
    }
    return store;
}

// The line of `text` that starts with `key`.
std::string lineOf(const std::string& text, const std::string& key) {
    // Searching with a newline in front matches the key only at the start of a line, never inside
    // another line's value or comment, so a key on the text's very first line is not found.
    const auto start = text.find("\n" + key);
    if (start == std::string::npos)
        return {};
    // The length runs from just after the newline to the next one. In the text 'a', newline, 'key
    // = 1', newline, 'b', start is 1 and the next newline is at 9, so the length is 7 and the
    // result is 'key = 1'. On the last line, find gives npos and substr stops at the end.
    return text.substr(start + 1, text.find('\n', start + 1) - start - 1);
}

struct StoreCase {
    const char* name;
    ParameterStore store;
};

// Two fixed stores, one snapshot from the system mode list and four spread phases, so the round
// trip covers defaults, the simulator's start state and values across every parameter's range.
std::vector<StoreCase> storeCases() {
    std::vector<StoreCase> cases = {{"startup", StartupStore()}, {"simulator", BoxStartStore()}};
    const ModeBank modes = BoxStartModes();
    cases.push_back({"simulator_mode_3", modes.snapshot(ModeList::System, 2)});
    for (int phase = 0; phase < 4; ++phase)
        cases.push_back({"spread", spreadStore(phase)});
    return cases;
}

TEST(ReadablePreset, PresetFilesSurviveTheReadableFormByteForByte) {
    for (const StoreCase& c : storeCases()) {
        for (PresetKind kind : PresetKinds) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(ReadableKindName(kind)));
            const std::string file = EncodePresetFile(kind, c.store);
            // The decoded `written` values, not the store, feed the formatter, so the text carries
            // exactly what the file held.
            const PresetReadResult read = DecodePresetFile(kind, file);
            ASSERT_EQ(read.status, PresetStatus::Ok);

            const std::string text = FormatReadablePreset(kind, read.written, Header);
            const ReadablePresetResult parsed = ParseReadablePreset(text, kind);
            ASSERT_TRUE(parsed.preset) << parsed.error;
            EXPECT_EQ(parsed.preset->kind, kind);
            // Vector equality is ordered, so the parsed values must match the kind's values in
            // both content and order.
            EXPECT_EQ(parsed.preset->values, PresetFileValues(kind, c.store));

            // Applying the values to a fresh startup store rather than to c.store means the
            // re-encoded bytes equal the file only if the parsed values carry everything the file
            // encodes.
            ParameterStore again = StartupStore();
            ApplyPresetValues(parsed.preset->values, again);
            EXPECT_EQ(EncodePresetFile(kind, again), file);
        }
    }
}

TEST(ReadablePreset, ValuesAreTextsWithTheirRangeAndOddNumbersStayRaw) {
    ParameterStore store = StartupStore();
    store.setValue(0, 22, 137); // music.left.eq.3.gain, 3.4 dB
    store.setValue(21, 1, 0);   // an auxiliary gain limit below its range
    store.setValue(10, 12, 30); // a slot without a name
    // The header fields must follow the kind line directly, in this order and spelling.
    const std::string text = FormatReadablePreset(
        PresetKind::WholeSetup, PresetFileValues(PresetKind::WholeSetup, store), Header);
    EXPECT_NE(text.find("kind = \"whole setup\"\nprogram = \"kdsp test\"\n"
                        "date = 2026-01-02T03:04:05Z\n"),
              std::string::npos);
    // The trailing space keeps the search from matching a longer name that begins the same way.
    const std::string gain = lineOf(text, "left.eq.3.gain ");
    EXPECT_NE(gain.find(" = \"3.4dB\""), std::string::npos) << gain;
    EXPECT_TRUE(gain.ends_with(" # -24.0dB..12.0dB")) << gain;
    // Inside [music], names drop their block prefix, so the gain's key is written as
    // left.eq.3.gain.
    EXPECT_LT(text.find("[music]\n"), text.find("left.eq.3.gain "));
    EXPECT_NE(text.find("[raw]\n"), std::string::npos);
    // An address with no catalogue name is written as a quoted page:slot key at the start of its
    // line.
    EXPECT_NE(text.find("\n\"10:12\" "), std::string::npos);
    EXPECT_GT(text.find("[raw]"), text.find("[system]")) << "raw numbers come last";
    // A number outside its range is written under its full quoted name as the stored number, with
    // the range in its comment instead of a unit text.
    const std::string limit = lineOf(text, "\"aux.music.1.gain_max\"");
    EXPECT_NE(limit.find(" = 0 "), std::string::npos) << limit;
    EXPECT_NE(limit.find("# outside 0.0dB..12.0dB"), std::string::npos) << limit;
    EXPECT_EQ(text.find("\nmusic.1.gain_max "), std::string::npos)
        << "a number outside its range is written only as raw";
}

// Every TOML spelling of a parameter's name means that parameter, the
// forms earlier versions wrote included.
TEST(ReadablePreset, EveryTomlFormOfANameMeansTheSameParameter) {
    // Every spelling must yield exactly one value, tag 0:22 with stored number 137, the same pair
    // the 3.4 dB gain stores in the test above.
    const struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"dotted key", "music.left.eq.3.gain = \"3.4dB\"\n"},
        {"table per block", "[music]\nleft.eq.3.gain = \"3.4dB\"\n"},
        {"table per band", "[music.left.eq.3]\ngain = \"3.4dB\"\n"},
        {"inline table", "music.left.eq.3 = { gain = \"3.4dB\" }\n"},
        {"quoted key at the top", "\"music.left.eq.3.gain\" = \"3.4dB\"\n"},
        {"quoted parts", "music.\"left\".'eq'.\"3\".gain = \"3.4dB\"\n"},
        {"earlier versions", "[music]\n\"music.left.eq.3.gain\" = \"3.4dB\"\n"},
        {"a number in the unit", "[music.left.eq.3]\ngain = 3.4\n"},
        {"a raw number, marked", "[raw]\n\"music.left.eq.3.gain\" = 137\n"},
        {"a raw number by address", "[raw]\n\"0:22\" = 137\n"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReadablePreset(c.text);
        ASSERT_TRUE(parsed.preset) << c.name << ": " << parsed.error;
        EXPECT_EQ(parsed.preset->values, (std::vector<PresetValue>{{makeTag(0, 22), 137}}))
            << c.name;
    }
    // A quoted key under [output] whose name starts with main. is accepted, so the table only has
    // to be the one the parameter belongs to, not a prefix of its name.
    const auto link = ParseReadablePreset("[output]\n\"main.link\" = \"on\"\n");
    EXPECT_TRUE(link.preset) << "a block whose names start otherwise: " << link.error;
}

TEST(ReadablePreset, BareNumbersAreInTheParametersUnit) {
    const auto parsed =
        ParseReadablePreset("[music]\npitch = 2\nleft.eq.1.freq = 1000\nleft.eq.1.gain = -3\n");
    ASSERT_TRUE(parsed.preset) << parsed.error;
    // Each bare number is checked by formatting the stored result back: 1000 reads as Hz and -3 as
    // dB, while pitch shows no unit.
    for (const auto& [name, text] : {std::pair{"music.pitch", "2"},
                                     {"music.left.eq.1.freq", "1000Hz"},
                                     {"music.left.eq.1.gain", "-3.0dB"}}) {
        const Parameter* p = Parameters().find(name);
        const auto value = std::ranges::find(parsed.preset->values, p->tag, &PresetValue::tag);
        ASSERT_NE(value, parsed.preset->values.end()) << name;
        EXPECT_EQ(FormatParameter(*p, value->value), text) << name;
    }
    // Bare numbers in the unit are range-checked like texts, so none is recorded as a raw number
    // outside its range.
    EXPECT_TRUE(parsed.preset->rawOutsideRange.empty());
}

TEST(ReadablePreset, RawNumbersOutsideTheRangeAreMarked) {
    // Music.pitch at 65535 lies outside its range, so it is kept but listed. The two address keys,
    // one of them in a [slots] table, are kept without being listed, which gives three values.
    const auto parsed = ParseReadablePreset("[raw]\n\"music.pitch\" = 65535\n\"0:87\" = 5\n"
                                            "[slots]\n\"10:12\" = 30\n");
    ASSERT_TRUE(parsed.preset) << parsed.error;
    EXPECT_EQ(parsed.preset->values.size(), 3u);
    EXPECT_EQ(parsed.preset->rawOutsideRange,
              std::vector<Tag>{Parameters().find("music.pitch")->tag});
}

// Inputs the TOML library mishandles (undefined behaviour or a failed
// internal check) are refused before or while parsing, never crash; what
// is valid TOML around them still reads.
TEST(ReadablePreset, InputTheTomlLibraryMishandlesIsRefused) {
    // Twenty added parts make a key of 21 parts, over the 16-part limit the error names.
    std::string deepKey = "a";
    for (int part = 0; part < 20; ++part)
        deepKey += ".a";
    deepKey += " = 1\n";
    const struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"a letter after a value", "[music]\npitch = 1\xc3\xa9\n",
         "line 2: a character outside ASCII outside a string or comment"},
        {"a letter in an array", "x = [1,\n\xc3\xa9]\n", "line 2: a character outside ASCII"},
        {"after a line-ending backslash", "x = \"\"\"a\\\n  \xc3\xa9\"\"\"\n",
         "line 2: a character outside ASCII right after a line-ending backslash"},
        {"a broken table header", "[}\n", "the TOML reader met input it cannot handle"},
        {"a broken time", "d = 2026-12-13T:\n", "the TOML reader met input it cannot handle"},
        {"a key of many parts", deepKey, "line 1: a key of more than 16 parts"},
        {"deep nesting", "x = " + std::string(40, '[') + "\n", "line 1: nested deeper than 32"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReadablePreset(c.text);
        EXPECT_FALSE(parsed.preset) << c.name;
        // Errors are matched by prefix, so a message may add detail after the part pinned here.
        EXPECT_TRUE(parsed.error.starts_with(c.error)) << c.name << ": " << parsed.error;
    }
    // Bytes outside ASCII are refused only outside strings and comments; the same bytes inside
    // comments read without error.
    const auto accents = ParseReadablePreset(
        "# r\xc3\xa9glage du bar\n[music] # \xc3\xa9\npitch = \"1\" # \xc3\xa9\n");
    EXPECT_TRUE(accents.preset) << "letters in comments are fine: " << accents.error;
}

TEST(ReadablePreset, APartialFileGivesOnlyItsValues) {
    // The padded, lower-case unit text and the short 1k form are both accepted, and the file has
    // no kind line.
    const auto parsed = ParseReadablePreset("[music]\n\"music.left.eq.3.gain\" = \" 3.4 db \"\n"
                                            "[hint2]\n\"hint2.eq.1.freq\" = \"1k\"\n");
    ASSERT_TRUE(parsed.preset) << parsed.error;
    // With no kind line, kind stays empty, and KindOfReadablePreset decides the kind from the
    // values instead. Here a music value sits beside the hint page, so the result is a whole
    // setup.
    EXPECT_FALSE(parsed.preset->kind);
    const auto* freq = Parameters().find("hint2.eq.1.freq");
    ASSERT_EQ(parsed.preset->values.size(), 2u);
    // The values are expected in the order they appear in the file.
    EXPECT_EQ(parsed.preset->values[0], (PresetValue{makeTag(0, 22), 137}));
    EXPECT_EQ(parsed.preset->values[1].tag, freq->tag);
    EXPECT_EQ(FormatParameter(*freq, parsed.preset->values[1].value), "1000Hz");
    EXPECT_EQ(KindOfReadablePreset(*parsed.preset), PresetKind::WholeSetup);
}

TEST(ReadablePreset, AFileWithoutKindOnTheHintPagesIsAHintPreset) {
    const auto parsed = ParseReadablePreset("[hint1]\n\"hint1.eq.2.gain\" = \"1dB\"\n");
    ASSERT_TRUE(parsed.preset) << parsed.error;
    EXPECT_EQ(KindOfReadablePreset(*parsed.preset), PresetKind::HintEq);
}

struct RefusalCase {
    const char* name;
    const char* text;
    const char* error;
};

const RefusalCase Refusals[] = {
    {"out_of_range", "[music]\n\n\"music.left.eq.3.gain\" = \"40dB\"\n",
     "line 3: music.left.eq.3.gain: '40dB' is outside -24.0dB..12.0dB"},
    {"not_a_value", "[music]\n\"music.hpf.type\" = \"99dB Bessel\"\n",
     "line 2: music.hpf.type: '99dB Bessel' is not a value of this parameter"},
    {"unknown_name", "[music]\n\"music.left.eq.33.gain\" = \"1dB\"\n",
     "line 2: music.left.eq.33.gain: no parameter has this name"},
    {"other_block", "[mic1]\n\"music.pitch\" = \"1\"\n",
     "line 2: music.pitch: belongs in the table [music], not [mic1]"},
    {"unknown_key", "volume = 3\n", "line 1: volume: no parameter has this name"},
    {"bad_kind", "kind = \"everything\"\n",
     "line 1: kind is \"whole setup\" or \"hint equaliser\""},
    {"number_too_large", "[raw]\n\"music.pitch\" = 70000\n",
     "line 2: music.pitch: 70000 is not a stored number 0..65535"},
    {"negative_number", "[slots]\n\"10:12\" = -1\n", "line 2: 10:12: -1 is not a stored number"},
    {"raw_text", "[raw]\n\"music.pitch\" = \"1\"\n", "line 2: music.pitch: a raw value is a"},
    {"slot_outside_page", "[raw]\n\"0:200\" = 1\n", "line 2: 0:200: the table raw holds"},
    {"wrong_type", "[music]\n\"music.link\" = true\n", "line 2: music.link: the value is a text"},
    {"unit_number_outside", "[music]\npitch = 9\n", "line 2: music.pitch: '9' is outside"},
    {"array", "[music]\npitch = [1]\n", "line 2: music.pitch: the value is a text"},
    {"in_no_preset", "system.manager = \"off\"\n",
     "line 1: system.manager: not part of a whole setup preset"},
    {"not_in_kind", "kind = \"hint equaliser\"\n[music]\n\"music.pitch\" = \"1\"\n",
     "line 3: music.pitch: not part of a hint equaliser preset"},
    {"syntax", "[music]\n\"music.pitch\" = \n", "line 2: "},
    {"duplicate", "[music]\n\"music.pitch\" = \"1\"\n\"music.pitch\" = \"2\"\n", "line 3: "},
};

// A single bad entry leaves preset empty for the whole file, and no partial values come back.
TEST(ReadablePreset, RefusesTheWholeFileNamingLineAndParameter) {
    for (const RefusalCase& c : Refusals) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseReadablePreset(c.text);
        EXPECT_FALSE(parsed.preset);
        EXPECT_TRUE(parsed.error.starts_with(c.error)) << parsed.error;
    }
}

TEST(ReadablePreset, ARequiredKindRefusesAnotherKindAndWhatItDoesNotCarry) {
    // A kind line that contradicts the required kind is refused at that line.
    const auto other = ParseReadablePreset("kind = \"whole setup\"\n", PresetKind::HintEq);
    EXPECT_EQ(other.error, "line 1: the file holds a whole setup preset, not a hint equaliser one");
    // Even without a kind line, the required kind refuses a parameter it does not carry.
    const auto outside =
        ParseReadablePreset("[music]\n\"music.pitch\" = \"1\"\n", PresetKind::HintEq);
    EXPECT_EQ(outside.error, "line 2: music.pitch: not part of a hint equaliser preset");
}

} // namespace
} // namespace kdsp
