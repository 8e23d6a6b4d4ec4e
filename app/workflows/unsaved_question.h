#pragma once

#include "model/bilingual.h"

#include <functional>
#include <string_view>

class QWidget;

namespace kdsp {

enum class UnsavedAnswer { Save, Discard, Cancel };

// What closing with unsaved changes asks, in one language.
struct UnsavedQuestion {
    std::string_view caption;
    std::string_view text;
    std::string_view save;
    std::string_view discard;
    std::string_view cancel;
};

UnsavedQuestion UnsavedQuestionIn(Language language);

// Answers the question; the product asks with a message box, tests answer
// at once.
using UnsavedAsker = std::function<UnsavedAnswer(const UnsavedQuestion&)>;

UnsavedAnswer AskInMessageBox(QWidget* parent, const UnsavedQuestion& question);

} // namespace kdsp
