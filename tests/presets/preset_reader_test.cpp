/*
 * Tests DecodePresetFile, which unscrambles a preset file, checks its header, version, line count
 * and checksum, and returns the values on the pages its kind accepts. It also tests
 * ApplyPresetValues, which writes those values into a store. Files come from the encoder or are
 * built from plain lines with fileOf, so each test can damage one detail and check the status. A
 * refused file returns no values at all. The checksum covers every data line, stored or skipped,
 * and every value must fit in 16 bits.
 */
#include "presets/line_cipher.h"
#include "presets/preset_format.h"
#include "presets/preset_reader.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp {
namespace {

// Scrambles each plain line and ends it with lineEnd, which is CRLF unless a test asks otherwise.
std::string fileOf(const std::vector<std::string>& plain, std::string_view lineEnd = "\r\n") {
    std::string file;
    for (const std::string& line : plain)
        file += ScrambleLine(line) + std::string(lineEnd);
    return file;
}

// A store with a different value in every slot of every page, spread over
// the 16 bits a value may take.
ParameterStore patternedStore() {
    ParameterStore store;
    for (int page = 0; page < PageCount; ++page)
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            store.setValue(page, slot, (page * 131 + slot * 7) % 700 * 93);
    return store;
}

// A hint file of two data lines, written out by hand:
//   0 "W2EQ 149"   1 "Velor 84"
//   2 "5634 5"     page 22 slot 0 (5632^2), value 7 (5^2)
//   3 "5894 303"   page 23 slot 5 (5893^3), value 300 (303^3)
//   4 "Intoal: 4"  5 "CCCCK: 205"  (((307^65535)+1) mod 256)
constexpr std::string_view TinyHintFile = "6BD3125BF817AF48\r\n"
                                          "6A843B65AA06A345\r\n"
                                          "09D7643EF813\r\n"
                                          "09D96E3EF815AB42\r\n"
                                          "758F2365B94AA15108\r\n"
                                          "7FA21449931CBB430CD4\r\n";

TEST(PresetReader, ReadsAHandWrittenFile) {
    const PresetReadResult read = DecodePresetFile(PresetKind::HintEq, TinyHintFile);
    ASSERT_EQ(read.status, PresetStatus::Ok);
    // Values come back in file order as tag and value pairs, one per accepted data line.
    const std::vector<PresetValue> expected = {{makeTag(22, 0), 7}, {makeTag(23, 5), 300}};
    EXPECT_EQ(read.values, expected);
}

TEST(PresetReader, AcceptsOtherLineEnds) {
    for (std::string_view end : {"\n", "\r"}) {
        std::string file(TinyHintFile);
        std::string::size_type at;
        // Each pass replaces one CRLF with a replacement that contains none, so the loop ends.
        while ((at = file.find("\r\n")) != std::string::npos)
            file.replace(at, 2, end);
        EXPECT_EQ(DecodePresetFile(PresetKind::HintEq, file).status, PresetStatus::Ok);
    }
}

TEST(PresetReader, RoundTripStoresOnlyTheAcceptedPages) {
    struct Case {
        PresetKind kind;
        int firstStored, lastStored;
    } cases[] = {
        // a whole-setup file carries pages 0..26 but a load stops at 21
        {PresetKind::WholeSetup, 0, 21},
        {PresetKind::HintEq, 22, 24},
    };
    const ParameterStore source = patternedStore();
    for (const auto& c : cases) {
        const PresetReadResult read = DecodePresetFile(c.kind, EncodePresetFile(c.kind, source));
        ASSERT_EQ(read.status, PresetStatus::Ok);
        ParameterStore target;
        // Only accepted pages reach the target. Slots past a page's SlotCount stay 0 as well, even
        // though every page has SlotsPerPage places.
        ApplyPresetValues(read.values, target);
        for (int page = 0; page < PageCount; ++page) {
            const bool stored = page >= c.firstStored && page <= c.lastStored;
            for (int slot = 0; slot < SlotsPerPage; ++slot) {
                const bool expected = stored && slot < SlotCount[static_cast<std::size_t>(page)];
                ASSERT_EQ(target.value(page, slot), expected ? source.value(page, slot) : 0)
                    << page << ":" << slot;
            }
        }
    }
}

TEST(PresetReader, SkippedLinesStillCountTowardsTheChecksum) {
    // page 0 slot 1 (not a hint page), page 22 slot 26 (past the slot
    // count) and a negative address: none stored, all summed.
    const std::vector<std::string> plain = {
        "W2EQ 149",
        "Velor 84",
        std::to_string(makeTag(0, 1) ^ 2) + " " + std::to_string(100 ^ 2),
        std::to_string(makeTag(22, 26) ^ 3) + " " + std::to_string(50 ^ 3),
        std::to_string(-5 ^ 4) + " " + std::to_string(6 ^ 4),
        std::to_string(makeTag(24, 25) ^ 5) + " " + std::to_string(9 ^ 5),
        "Intoal: 6",
        "CCCCK: " + std::to_string(PresetChecksum(100 + 50 + 6 + 9)),
    };
    const PresetReadResult read = DecodePresetFile(PresetKind::HintEq, fileOf(plain));
    ASSERT_EQ(read.status, PresetStatus::Ok);
    // Slot 25 lies within page 24's slot count; slot 26 of page 22 does not.
    const std::vector<PresetValue> expected = {{makeTag(24, 25), 9}};
    EXPECT_EQ(read.values, expected);
}

// Each case damages a good whole-setup file, given as plain lines.
TEST(PresetReader, RefusesDamagedFilesWithoutValues) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<std::string(Lines)> damage;
        PresetStatus status;
    } cases[] = {
        {"empty", [](Lines) { return std::string(); }, PresetStatus::Corrupted},
        {"header only", [](Lines l) { return fileOf({l[0]}); }, PresetStatus::Corrupted},
        {"three lines",
         [](Lines l) {
             return fileOf({l[0], l[1], l[2]});
         },
         PresetStatus::Corrupted},
        {"header of the other kind",
         [](Lines l) {
             // A header number other than the whole-setup one is a format error, not corruption.
             l[0] = "W2 149";
             return fileOf(l);
         },
         PresetStatus::FormatError},
        {"version number wrong",
         [](Lines l) {
             l[1] = "Velor 84";
             return fileOf(l);
         },
         PresetStatus::FormatError},
        {"header without a number",
         [](Lines l) {
             // Without the space the header carries no number.
             l[0] = "W2152";
             return fileOf(l);
         },
         PresetStatus::FormatError},
        {"data line removed",
         [](Lines l) {
             l.erase(l.begin() + 100);
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"value off by one",
         [](Lines l) {
             // Page 0 slot 0 is 0 in the patterned store, so this line would read 2 2. A value of
             // 1 no longer matches the checksum.
             l[2] = "2 3";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"one integer",
         [](Lines l) {
             // A data line needs exactly two integers.
             l[5] = "5";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"three integers",
         [](Lines l) {
             l[5] = "5 5 5";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"not a number",
         [](Lines l) {
             l[5] = "5 x";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"beyond 32 bits",
         [](Lines l) {
             // 4294967301 is 2^32 + 5, which does not fit in 32 bits.
             l[5] = "5 4294967301";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"checksum without a number",
         [](Lines l) {
             l.back() = "CCCCK:";
             return fileOf(l);
         },
         PresetStatus::Corrupted},
        {"non-hex digit",
         [](Lines l) {
             std::string file = fileOf(l);
             // Byte 40 falls inside the first data line, just past the 32 header bytes.
             file[40] = 'G';
             return file;
         },
         PresetStatus::Corrupted},
        {"a character inserted inside a line",
         [](Lines l) {
             std::string file = fileOf(l);
             // The inserted character shifts the line's hex pairs, so the line no longer reads as
             // its original text.
             return file.insert(40, "A");
         },
         PresetStatus::Corrupted},
        {"truncated", [](Lines l) { return fileOf(l).substr(0, 5000); }, PresetStatus::Corrupted},
        {"blank line at the end", [](Lines l) { return fileOf(l) + "\r\n"; },
         PresetStatus::Corrupted},
        {"huge",
         [](Lines l) {
             std::string file = fileOf(l);
             // This is over the size limit whatever the length of the good part.
             return file + std::string(MaxPresetFileSize, '0');
         },
         PresetStatus::Corrupted},
    };
    const Lines good = PresetPlainLines(PresetKind::WholeSetup, patternedStore());
    // The undamaged file must decode cleanly, so each failure below comes from its damage alone.
    ASSERT_EQ(DecodePresetFile(PresetKind::WholeSetup, fileOf(good)).status, PresetStatus::Ok);
    for (const auto& c : cases) {
        const PresetReadResult read = DecodePresetFile(PresetKind::WholeSetup, c.damage(good));
        EXPECT_EQ(read.status, c.status) << c.name;
        // A refused file yields no partial values.
        EXPECT_TRUE(read.values.empty()) << c.name;
    }
}

// Only 16 bits reach the box: a value beyond them would arrive as a
// different one, so the file is corrupted, even where the line is not stored.
TEST(PresetReader, ValuesOutsideSixteenBitsAreCorrupt) {
    struct Case {
        Tag tag;
        std::int32_t value;
        PresetStatus status;
    } cases[] = {
        {makeTag(22, 0), 0, PresetStatus::Ok},
        {makeTag(22, 0), 65535, PresetStatus::Ok},
        {makeTag(22, 0), 65536, PresetStatus::Corrupted},
        {makeTag(22, 0), -1, PresetStatus::Corrupted},
        {makeTag(22, 0), INT32_MAX, PresetStatus::Corrupted},
        {makeTag(22, 0), INT32_MIN, PresetStatus::Corrupted},
        {makeTag(0, 1), 70000, PresetStatus::Corrupted}, // a page a hint load skips
    };
    for (const auto& c : cases) {
        // One data line at index 2, with tag and value XORed with 2, a count of 3 and the checksum
        // of that value alone.
        const std::vector<std::string> plain = {
            "W2EQ 149",
            "Velor 84",
            std::to_string(c.tag ^ 2) + " " + std::to_string(c.value ^ 2),
            "Intoal: 3",
            "CCCCK: " + std::to_string(PresetChecksum(c.value)),
        };
        const PresetReadResult read = DecodePresetFile(PresetKind::HintEq, fileOf(plain));
        EXPECT_EQ(read.status, c.status) << c.value;
        // Values come back only for files that read as Ok, and never for page 0, which a hint load
        // skips.
        EXPECT_EQ(read.values.empty(), c.status != PresetStatus::Ok || c.tag == makeTag(0, 1))
            << c.value;
    }
}

// Unscrambling reads whole pairs and ignores a character left over, on data
// lines as on the others.
TEST(PresetReader, ATrailingOddCharacterIsIgnored) {
    for (const char* extra : {"A", "0", "G", " "}) {
        std::string file;
        for (const std::string& line : PresetPlainLines(PresetKind::HintEq, patternedStore()))
            file += ScrambleLine(line) + extra + "\r\n";
        const PresetReadResult read = DecodePresetFile(PresetKind::HintEq, file);
        ASSERT_EQ(read.status, PresetStatus::Ok) << '"' << extra << '"';
        // All 78 data lines of a hint file fall on accepted pages and slots.
        EXPECT_EQ(read.values.size(), 78u);
    }
}

// The checksum works modulo 256, so a value that changes by 256 leaves it the same and the file
// still reads as Ok.
TEST(PresetReader, ChangeOfAMultipleOf256GoesUnnoticed) {
    ParameterStore store;
    std::vector<std::string> plain = PresetPlainLines(PresetKind::HintEq, store);
    // 5634 is 5632 XOR 2, the address of page 22 slot 0, and 258 is 256 XOR 2.
    plain[2] = "5634 258"; // page 22 slot 0: value 256 instead of 0
    const PresetReadResult read = DecodePresetFile(PresetKind::HintEq, fileOf(plain));
    ASSERT_EQ(read.status, PresetStatus::Ok);
    EXPECT_EQ(read.values.front(), (PresetValue{makeTag(22, 0), 256}));
}

TEST(PresetReader, EachKindRefusesTheOthersHeader) {
    const ParameterStore store;
    // Each kind's decoder refuses the other kind's header as a format error.
    EXPECT_EQ(DecodePresetFile(PresetKind::WholeSetup, EncodePresetFile(PresetKind::HintEq, store))
                  .status,
              PresetStatus::FormatError);
    EXPECT_EQ(DecodePresetFile(PresetKind::HintEq, EncodePresetFile(PresetKind::WholeSetup, store))
                  .status,
              PresetStatus::FormatError);
}

} // namespace
} // namespace kdsp
