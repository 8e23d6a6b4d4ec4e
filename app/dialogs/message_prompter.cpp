/*
 * Shows modal Qt message boxes for the prompter: a plain notice, a two-way question and a choice
 * among buttons the caller names. Each box is built on the stack, its standard button texts are
 * set in the console language through name so they do not depend on Qt's installed translation,
 * and exec blocks until the user answers.
 */
#include "app/dialogs/message_prompter.h"

#include "app/qt_text.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kdsp {

namespace {

// The standard buttons' texts of either language, set on the box itself so
// that they follow the console's language whatever Qt's own is.
const Bilingual OkText{"确定", "OK"};
const Bilingual CancelText{"取消", "Cancel"};
const Bilingual YesText{"是", "Yes"};
const Bilingual NoText{"否", "No"};

// Leaves the box as it is when it lacks that standard button, so all four names can be tried on
// any box.
void name(QMessageBox& box, QMessageBox::StandardButton button, const Bilingual& text,
          Language language) {
    if (QAbstractButton* face = box.button(button))
        face->setText(QtText(text.in(language)));
}

// Only the caption Confirm gets a Chinese form; other captions show as given.
QString captionIn(std::string_view caption, Language language) {
    if (language == Language::Chinese && caption == "Confirm")
        return QStringLiteral("确认");
    return QtText(caption);
}

} // namespace

void MessagePrompter::showMessage(std::string_view message) {
    const Bilingual caption{"提示", "Confirm"};
    QMessageBox box(QMessageBox::Information, QtText(caption.in(language_)), QtText(message),
                    QMessageBox::Ok, parent_);
    name(box, QMessageBox::Ok, OkText, language_);
    box.exec();
}

bool MessagePrompter::ask(std::string_view caption, std::string_view question,
                          QuestionButtons buttons) {
    const bool yesNo = buttons == QuestionButtons::YesNo;
    QMessageBox box(QMessageBox::Question, captionIn(caption, language_), QtText(question),
                    yesNo ? QMessageBox::Yes | QMessageBox::No
                          : QMessageBox::Ok | QMessageBox::Cancel,
                    parent_);
    name(box, QMessageBox::Yes, YesText, language_);
    name(box, QMessageBox::No, NoText, language_);
    name(box, QMessageBox::Ok, OkText, language_);
    name(box, QMessageBox::Cancel, CancelText, language_);
    const int answer = box.exec();
    // Any other result, such as closing the box, counts as a no.
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

std::size_t MessagePrompter::choose(std::string_view caption, std::string_view question,
                                    std::span<const std::string_view> buttons) {
    QMessageBox box(QMessageBox::Question, captionIn(caption, language_), QtText(question),
                    QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> added;
    for (std::string_view text : buttons)
        added.push_back(box.addButton(QtText(text), QMessageBox::ActionRole));
    // With no buttons no box is shown and 0 is returned.
    if (added.empty())
        return 0;
    box.setDefaultButton(added.front());
    // Escape answers with the last button.
    box.setEscapeButton(added.back());
    box.exec();
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i])
            return i;
    }
    // When no listed button was clicked, the last index is returned, as Escape gives.
    return added.size() - 1;
}

} // namespace kdsp
