#pragma once

#include "model/bilingual.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace kdsp {

// statusDialog: what the link is doing while it searches or transfers. Always on
// top, centred, never modal; closing it only hides it.
class StatusDialog : public QDialog {
public:
    explicit StatusDialog(QWidget* parent = nullptr);

    // The main window's linkStatusLabel caption, and the transfer's percentage.
    void setStatus(const QString& text, int percent);
    // The search target as the link names it: "  USB", a serial port's
    // name, or "Network", which reads "网络" in Chinese.
    void setPortLabel(const QString& text);
    // Caption, waiting note and the network's name.
    void setLanguage(Language language);

    QString statusText() const;
    int percent() const;

private:
    QLabel* linkLabel_;
    QLabel* comLabel_;
    QProgressBar* progress_;
    QLabel* warnLabel_;
    QString port_ = QStringLiteral("COM1");
    Language language_ = Language::Chinese;
};

} // namespace kdsp
