#pragma once

#include "model/bilingual.h"
#include "presets/prompter.h"

class QWidget;

namespace kdsp {

// Modal message boxes over the main window, captions and buttons in the
// console's language.
class MessagePrompter : public Prompter {
public:
    explicit MessagePrompter(QWidget* parent) : parent_(parent) {}

    // Plain messages are captioned "提示" or "Confirm"; questions keep the
    // caption they are asked with, in Chinese as "确认" where that is
    // "Confirm".
    void setLanguage(Language language) { language_ = language; }

    void showMessage(std::string_view text) override;
    bool ask(std::string_view caption, std::string_view text, QuestionButtons buttons) override;
    std::size_t choose(std::string_view caption, std::string_view text,
                       std::span<const std::string_view> buttons) override;

private:
    QWidget* parent_;
    Language language_ = Language::Chinese;
};

} // namespace kdsp
