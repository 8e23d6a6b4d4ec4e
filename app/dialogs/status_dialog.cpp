/*
 * Keeps a small status box that stays on top and never blocks the window. Its top row holds the
 * link status and the search target, then comes a 0–100 progress bar, then a waiting note.
 * setStatus and setPortLabel write into the labels and the bar. setLanguage replaces the caption
 * and the note, and translates the stored target again. The getters read the widgets back, so they
 * report exactly what is on screen.
 */
#include "app/dialogs/status_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace kdsp {

namespace {

constexpr const char* ChineseCaption = "设备状态";
constexpr const char* EnglishCaption = "Device Staus";
constexpr const char* ChineseWarning = "请稍等,可能需要几秒钟才能完成操作！";
constexpr const char* EnglishWarning = "Please Wait for a moment!";

} // namespace

StatusDialog::StatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("statusDialog");
    setModal(false);
    setAutoFillBackground(true);
    setStyleSheet("QDialog#statusDialog { background: white; }");

    linkLabel_ = new QLabel("设备未连接", this);
    linkLabel_->setObjectName("linkStatusLabel");
    comLabel_ = new QLabel("COM1", this);
    comLabel_->setObjectName("portLabel");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("transferProgress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    warnLabel_ = new QLabel(this);
    warnLabel_->setObjectName("warningLabel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(linkLabel_, 0, 0);
    layout->addWidget(comLabel_, 0, 1, Qt::AlignRight);
    layout->addWidget(progress_, 1, 0, 1, 2);
    layout->addWidget(warnLabel_, 2, 0, 1, 2);
    setMinimumSize(306, 85);
    // This call must come after every widget exists, since it writes to comLabel_ and warnLabel_.
    // The warning label starts empty and gets its text here.
    setLanguage(Language::Chinese);
}

void StatusDialog::setStatus(const QString& text, int percent) {
    linkLabel_->setText(text);
    // The bar's range is 0–100. QProgressBar ignores a value outside its range, so the bar keeps
    // its old value in that case.
    progress_->setValue(percent);
}

void StatusDialog::setPortLabel(const QString& text) {
    // port_ keeps the untranslated text so that a later language change can translate it again.
    // Only the exact text "Network" in Chinese is replaced; "COM3" or "  USB" appear as given.
    port_ = text;
    const bool network = text == QLatin1String("Network") && language_ == Language::Chinese;
    comLabel_->setText(network ? QStringLiteral("网络") : text);
}

void StatusDialog::setLanguage(Language language) {
    language_ = language;
    const bool chinese = language == Language::Chinese;
    // This must follow the assignment above, because setPortLabel chooses "网络" by reading
    // language_.
    setPortLabel(port_);
    setWindowTitle(chinese ? ChineseCaption : EnglishCaption);
    warnLabel_->setText(chinese ? ChineseWarning : EnglishWarning);
}

QString StatusDialog::statusText() const {
    return linkLabel_->text();
}

int StatusDialog::percent() const {
    return progress_->value();
}

} // namespace kdsp
