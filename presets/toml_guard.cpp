/*
 * Walks a TOML text once, character by character, before it is parsed, and stops at the first
 * problem it records. The walk keeps the position, the current line number, the dots seen outside
 * strings and comments on the current line, and the depth of open brackets and braces. Comments,
 * one-line strings and multi-line strings are skipped whole, so nothing inside them counts toward
 * these limits. Every other character goes through the plain-character checks. The result is the
 * recorded "line N: why" text, or nothing.
 */
#include "presets/toml_guard.h"

namespace kdsp {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The loop stops at the text's end or as soon as a problem is set, so only the first fault is
    // reported. Triple quotes are tested before single ones because a triple quote also begins
    // with one quote.
    std::optional<std::string> run() {
        while (at_ < text_.size() && !problem_) {
            const char c = text_[at_];
            if (c == '#')
                skipComment();
            else if (startsWith("\"\"\""))
                skipMultiLine('"');
            else if (startsWith("'''"))
                skipMultiLine('\'');
            else if (c == '"' || c == '\'')
                skipString(c);
            else
                plain(c);
        }
        return problem_;
    }

private:
    bool startsWith(std::string_view word) const { return text_.substr(at_).starts_with(word); }

    void fail(const std::string& why) { problem_ = "line " + std::to_string(line_) + ": " + why; }

    // Dots are counted per line, so each line end resets the count.
    void newLine() {
        ++line_;
        dots_ = 0;
    }

    void plain(char c) {
        ++at_;
        if (static_cast<unsigned char>(c) >= 0x80)
            return fail("a character outside ASCII outside a string or comment");
        if (c == '\n')
            return newLine();
        // The check counts every dot on the line outside strings, those in numbers such as 3.4
        // included. With MaxTomlKeyParts at 16, the sixteenth dot fails, so fifteen dots (sixteen
        // key parts) pass.
        if (c == '.' && ++dots_ >= MaxTomlKeyParts)
            return fail("a key of more than " + std::to_string(MaxTomlKeyParts) + " parts");
        if ((c == '[' || c == '{') && ++depth_ > MaxTomlNesting)
            return fail("nested deeper than " + std::to_string(MaxTomlNesting) + " levels");
        // A closing bracket at depth 0 is ignored, so the depth never goes below zero.
        if ((c == ']' || c == '}') && depth_ > 0)
            --depth_;
    }

    void skipComment() {
        while (at_ < text_.size() && text_[at_] != '\n')
            ++at_;
    }

    // A one-line string ends at its quote or, unterminated, at the line's
    // end, where the reader stops anyway.
    void skipString(char quote) {
        // Steps past the opening quote. In a double-quoted string a backslash also skips the
        // character after it, so \" does not end the string; single-quoted strings have no
        // escapes.
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
            if (quote == '"' && text_[at_] == '\\')
                ++at_;
            ++at_;
        }
        if (at_ < text_.size() && text_[at_] == quote)
            ++at_;
    }

    void skipMultiLine(char quote) {
        // Skips the opening three quotes. Line ends inside the string still advance the line
        // count, so later messages name the right line.
        at_ += 3;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == quote && startsWith(std::string(3, quote))) {
                // Up to two more quotes belong to the content; past the
                // run the scan goes on as outside, the stricter view.
                while (at_ < text_.size() && text_[at_] == quote)
                    ++at_;
                return;
            }
            if (c == '\n')
                newLine();
            // In a double-quoted multi-line string, a backslash either ends a line, which
            // lineEndingBackslash consumes, or escapes the next character, which is stepped over.
            // An escaped line end is still counted as a new line.
            if (quote == '"' && c == '\\') {
                ++at_;
                if (lineEndingBackslash())
                    continue;
                if (at_ < text_.size() && text_[at_] == '\n')
                    newLine();
            }
            ++at_;
        }
    }

    // After a backslash that ends a line the reader skips white space
    // (line ends included) and mishandles a character outside ASCII where
    // the skipping stops.
    bool lineEndingBackslash() {
        // Only spaces and tabs may lie between the backslash and the line end. Otherwise false is
        // returned with nothing consumed, and the backslash is treated as an ordinary escape.
        std::size_t next = at_;
        while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\t'))
            ++next;
        if (next >= text_.size() || (text_[next] != '\n' && text_[next] != '\r'))
            return false;
        while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\t' ||
                                       text_[next] == '\n' || text_[next] == '\r')) {
            if (text_[next] == '\n')
                newLine();
            ++next;
        }
        at_ = next;
        if (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) >= 0x80)
            fail("a character outside ASCII right after a line-ending backslash");
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int dots_ = 0;
    int depth_ = 0;
    std::optional<std::string> problem_;
};

} // namespace

std::optional<std::string> TomlInputProblem(std::string_view text) {
    return Scanner(text).run();
}

} // namespace kdsp
