/*
 * Reads and writes the plain text form of a response. Parsing takes the text a line at a time and
 * splits each line into words before any comment. It turns the words into numbers and checks them
 * against the first point's column count, a rising positive frequency and the point limit,
 * stopping at the first bad line with its number in `error`. Writing puts comment lines after "*
 * ", which the parser skips, then one line per point.
 */
#include "measure/response_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kdsp::measure {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The newline is absent because lines are split on it first; the carriage return is here so text
// with CRLF line ends parses.
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a line up to its comment.
std::vector<std::string_view> wordsOf(std::string_view line) {
    // Without a comment, npos keeps the whole line.
    line = line.substr(0, line.find_first_of("*#"));
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> numberOf(std::string_view word) {
    // from_chars rejects a leading plus sign, so one is dropped first.
    if (word.starts_with('+'))
        word.remove_prefix(1);
    double value = 0.0;
    const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used, so "12dB" fails; infinities and NaN, which from_chars reads,
    // are refused.
    if (result != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string quoted(std::string_view word) {
    constexpr std::size_t Longest = 24;
    return "'" + std::string(word.substr(0, Longest)) + (word.size() > Longest ? "...'" : "'");
}

} // namespace

std::optional<FrequencyResponse> ParseResponseText(std::string_view text, std::string& error) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    FrequencyResponse response;
    // 0 means no point yet, since line numbers start at 1.
    int phaseLine = 0; // the first point's line, when it decided on a phase column
    bool withPhase = false;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        const auto words = wordsOf(line);
        // Blank and comment-only lines still count toward `number`, so errors name the real line.
        if (words.empty())
            continue;
        if (words.size() < 2 || words.size() > 3)
            return fail("expected 'Hz dB' or 'Hz dB degrees', found " +
                        std::to_string(words.size()) + " value" + (words.size() == 1 ? "" : "s"));
        double values[3] = {};
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto value = numberOf(words[i]);
            if (!value)
                return fail(quoted(words[i]) + " is not a number");
            values[i] = *value;
        }
        if (phaseLine == 0) {
            phaseLine = number;
            withPhase = words.size() == 3;
        } else if (withPhase != (words.size() == 3)) {
            return fail(std::string(withPhase ? "no phase" : "a phase") + " where line " +
                        std::to_string(phaseLine) + (withPhase ? " has one" : " has none"));
        }
        if (values[0] <= 0.0)
            return fail("the frequency " + std::string(words[0]) + " is not above 0 Hz");
        if (!response.empty() && values[0] <= response.hz.back())
            return fail("the frequency " + std::string(words[0]) +
                        " Hz is not above the one before it");
        // Checked before adding, so a response holds at most MaxResponsePoints points.
        if (response.size() == MaxResponsePoints)
            return fail("more than " + std::to_string(MaxResponsePoints) + " points");
        response.hz.push_back(values[0]);
        response.db.push_back(values[1]);
        if (withPhase)
            response.degrees.push_back(values[2]);
    }
    // This error has no line number, as no single line is at fault.
    if (response.empty()) {
        error = "no points (lines of 'Hz dB' or 'Hz dB degrees')";
        return std::nullopt;
    }
    return response;
}

std::string FormatResponseText(const FrequencyResponse& response, std::string_view comment) {
    std::string text;
    // A trailing newline in `comment` adds no empty "* " line.
    while (!comment.empty()) {
        const std::size_t end = comment.find('\n');
        text += "* ";
        text += comment.substr(0, end);
        text += '\n';
        comment.remove_prefix(end == std::string_view::npos ? comment.size() : end + 1);
    }
    // to_chars: the shortest text that reads back the same double, and
    // free of the locale a program may have set.
    const auto append = [&text](double value, char after) {
        // 32 characters hold the shortest form of any double.
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, result.ptr);
        text += after;
    };
    for (std::size_t i = 0; i < response.size(); ++i) {
        append(response.hz[i], ' ');
        append(response.db[i], response.hasPhase() ? ' ' : '\n');
        if (response.hasPhase())
            append(response.degrees[i], '\n');
    }
    return text;
}

} // namespace kdsp::measure
