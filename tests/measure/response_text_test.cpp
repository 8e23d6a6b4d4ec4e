/*
 * Tests the plain-text response format. ParseResponseText accepts two- or three-column lines,
 * several separators, comment markers, blank lines, CRLF and a byte-order mark. It refuses a bad
 * line with a message naming that line's number. FormatResponseText writes a title as comment
 * lines, followed by numbers that read back to the same doubles.
 */
#include "measure/response_text.h"

#include <gtest/gtest.h>

namespace kdsp::measure {
namespace {

TEST(ResponseText, ReadsTheFormsMeasurementProgramsWrite) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> hz, db, degrees;
    };
    // Lines starting with * or # are comments, a * or # later in a line ends it, and blank or
    // whitespace-only lines are skipped.
    const Case cases[] = {
        {"two columns", "20 -3.5\n1000 0\n20000 -6\n", {20, 1000, 20000}, {-3.5, 0, -6}, {}},
        {"with phase", "20 1 -170\n40 2 175.5\n", {20, 40}, {1, 2}, {-170, 175.5}},
        {"comments and blanks",
         "* Measurement data\n# exported\n\n  \t\n100 1 # trailing\n200 2 * also\n",
         {100, 200},
         {1, 2},
         {}},
        {"tabs, commas, semicolons and CRLF",
         "10\t-1\r\n20, -2\r\n30;-3\r\n",
         {10, 20, 30},
         {-1, -2, -3},
         {}},
        {"signs and exponents", "1e1 +2.5\n2.5E+03 -1e-2\n", {10, 2500}, {2.5, -0.01}, {}},
        {"byte-order mark and no final newline",
         "\xEF\xBB\xBF"
         "50 3",
         {50},
         {3},
         {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto response = ParseResponseText(c.text, error);
        ASSERT_TRUE(response) << c.name << ": " << error;
        EXPECT_EQ(response->hz, c.hz) << c.name;
        EXPECT_EQ(response->db, c.db) << c.name;
        EXPECT_EQ(response->degrees, c.degrees) << c.name;
    }
}

TEST(ResponseText, RefusesABadLineNamingIt) {
    struct Case {
        std::string text;
        std::string error;
    };
    // A comma separates values, so '1,5' splits and the line holds four. Line numbers count blank
    // and comment lines, as the 30, blank, 20 case shows. Values of nan or ones that overflow
    // count as not numbers.
    const Case cases[] = {
        {"20 1\nFreq(Hz) SPL\n", "line 2: 'Freq(Hz)' is not a number"},
        {"20 1\n30 x\n", "line 2: 'x' is not a number"},
        {"20 1,5 3\n", "line 1: expected 'Hz dB' or 'Hz dB degrees', found 4 values"},
        {"* c\n20\n", "line 2: expected 'Hz dB' or 'Hz dB degrees', found 1 value"},
        {"20 1 2 3\n", "line 1: expected 'Hz dB' or 'Hz dB degrees', found 4 values"},
        {"20 1\n20 2\n", "line 2: the frequency 20 Hz is not above the one before it"},
        {"30 1\n\n20 2\n", "line 3: the frequency 20 Hz is not above the one before it"},
        {"0 1\n", "line 1: the frequency 0 is not above 0 Hz"},
        {"-5 1\n", "line 1: the frequency -5 is not above 0 Hz"},
        {"20 nan\n", "line 1: 'nan' is not a number"},
        {"20 1e999\n", "line 1: '1e999' is not a number"},
        {"20 1 0\n30 2\n", "line 2: no phase where line 1 has one"},
        {"20 1\n30 2 0\n", "line 2: a phase where line 1 has none"},
        {"20 --1\n", "line 1: '--1' is not a number"},
        {"", "no points (lines of 'Hz dB' or 'Hz dB degrees')"},
        {"* only a comment\r\n\r\n", "no points (lines of 'Hz dB' or 'Hz dB degrees')"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Each failure must set error to exactly the expected message.
        EXPECT_FALSE(ParseResponseText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ResponseText, WritesWhatItReadsBackExactly) {
    // 1000/3 and 1/7 have no short decimal form, so the exact equality checks below need the
    // writer to print enough digits to round-trip.
    FrequencyResponse response{{20.0, 1000.0 / 3.0, 19999.9}, {-3.25, 0.1, -12.0}, {}};
    // One pass without a phase column and one with it, so both output forms are read back.
    for (const bool withPhase : {false, true}) {
        if (withPhase)
            response.degrees = {-179.9, 0.0, 1.0 / 7.0};
        const std::string text = FormatResponseText(response, "room A\nseat 3");
        // Each line of the title becomes its own '* ' comment line ahead of the points.
        EXPECT_TRUE(text.starts_with("* room A\n* seat 3\n20 -3.25")) << text;
        std::string error;
        const auto back = ParseResponseText(text, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->hz, response.hz);
        EXPECT_EQ(back->db, response.db);
        EXPECT_EQ(back->degrees, response.degrees);
    }
}

} // namespace
} // namespace kdsp::measure
