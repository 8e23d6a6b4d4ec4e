#include "app/dialogs/message_prompter.h"

#include "app/qt_text.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kdsp {

void MessagePrompter::showMessage(std::string_view message) {
    QMessageBox::information(parent_, QtText(caption_), QtText(message));
}

bool MessagePrompter::ask(std::string_view caption, std::string_view question,
                          QuestionButtons buttons) {
    const auto choices = buttons == QuestionButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                           : QMessageBox::Ok | QMessageBox::Cancel;
    const auto answer = QMessageBox::question(parent_, QtText(caption), QtText(question), choices);
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

} // namespace kdsp

namespace kdsp {

std::size_t MessagePrompter::choose(std::string_view caption, std::string_view question,
                                    std::span<const std::string_view> buttons) {
    QMessageBox box(QMessageBox::Question, QtText(caption), QtText(question), QMessageBox::NoButton,
                    parent_);
    std::vector<QPushButton*> added;
    for (std::string_view text : buttons)
        added.push_back(box.addButton(QtText(text), QMessageBox::ActionRole));
    if (added.empty())
        return 0;
    box.setDefaultButton(added.front());
    box.setEscapeButton(added.back());
    box.exec();
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i])
            return i;
    }
    return added.size() - 1;
}

} // namespace kdsp
