#pragma once

#include <string>
#include <string_view>

namespace kdsp {

// The console language; the numbers are those the console has always used.
enum class Language : int { English = 0, Chinese = 1 };

// A text in both console languages (UTF-8): captions, messages, hints.
struct Bilingual {
    std::string chinese;
    std::string english;

    std::string_view in(Language language) const {
        return language == Language::Chinese ? chinese : english;
    }
    friend bool operator==(const Bilingual&, const Bilingual&) = default;
};

} // namespace kdsp
