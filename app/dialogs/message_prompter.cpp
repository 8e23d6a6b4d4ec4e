#include "app/dialogs/message_prompter.h"

#include "app/qt_text.h"

#include <QMessageBox>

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
