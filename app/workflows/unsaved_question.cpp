/*
 * Supplies the unsaved-changes question's texts in Chinese or English. It also asks the question
 * in a modal message box and maps the clicked button back to an UnsavedAnswer.
 */
#include "app/workflows/unsaved_question.h"

#include "app/qt_text.h"

#include <QMessageBox>
#include <QPushButton>

namespace kdsp {

UnsavedQuestion UnsavedQuestionIn(Language language) {
    // Every language other than Chinese gets the English texts.
    if (language == Language::Chinese)
        return {"提示", "当前参数已修改，尚未保存到电脑。是否先保存为预设文件?", "保存", "不保存",
                "取消"};
    return {"Confirm",
            "The settings have changed since they were last saved to the PC. Save them "
            "to a preset file first?",
            "Save", "Discard", "Cancel"};
}

UnsavedAnswer AskInMessageBox(QWidget* parent, const UnsavedQuestion& question) {
    QMessageBox box(QMessageBox::Question, QtText(question.caption), QtText(question.text),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QtText(question.save), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QtText(question.discard), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QtText(question.cancel), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape acts as Cancel. Any outcome other than a click on save or discard answers Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

} // namespace kdsp
