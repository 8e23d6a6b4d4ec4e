#pragma once

#include <span>
#include <string_view>

namespace kdsp {

enum class QuestionButtons { YesNo, OkCancel };

// Modal dialogs on behalf of the core. The texts arrive already in the
// console language; the core never waits on anything else while one is up.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A plain message with an OK button.
    virtual void showMessage(std::string_view text) = 0;
    // A question; true when the user chose Yes or OK.
    virtual bool ask(std::string_view caption, std::string_view text, QuestionButtons buttons) = 0;
    // A question with buttons of its own, the first the default and the last
    // the one Escape presses; the index of the button chosen. A prompter
    // that cannot offer them answers with the last.
    virtual std::size_t choose(std::string_view caption, std::string_view text,
                               std::span<const std::string_view> buttons) {
        (void)caption;
        (void)text;
        return buttons.empty() ? 0 : buttons.size() - 1;
    }
};

} // namespace kdsp
