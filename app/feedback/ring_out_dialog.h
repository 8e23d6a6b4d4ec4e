#pragma once

#include "app/feedback/ring_out.h"
#include "model/bilingual.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kdsp {

// "Ring out microphones": the user chooses the microphone, the input that
// hears the room, the top volume, the volume step and the most bands; Start
// runs a RingOut and lists each cut with its frequency as it is placed,
// Stop or Esc ends it. Window-modal, so nothing else is edited meanwhile.
class RingOutDialog : public QDialog {
    Q_OBJECT
public:
    // `tickMs`: how often the run is ticked; 0 leaves the ticks to the
    // caller (tick()).
    RingOutDialog(QWidget* parent, FeedbackEdits& edits, measure::SoundIo& sound,
                  int tickMs = RingOut::TickMs);

    void setLanguage(Language language);
    // Lists the inputs again and proposes the top volume, then shows the
    // dialog.
    void open() override;
    void tick();

    RingOut& run() { return run_; }

public slots:
    // Esc: stops a run, or closes the dialog when none runs.
    void reject() override;

private:
    void start();
    void stop();
    void showRun();
    void showTexts();

    FeedbackEdits& edits_;
    measure::SoundIo& sound_;
    RingOut run_;
    int tickMs_;
    QTimer clock_;
    Language language_ = Language::Chinese;
    Bilingual status_;
    std::vector<measure::SoundDevice> inputs_;

    QComboBox* mic_;
    QComboBox* input_;
    QSpinBox* top_;
    QSpinBox* step_;
    QSpinBox* bands_;
    QPushButton* start_;
    QPushButton* stop_;
    QLabel* volume_;
    QLabel* statusLabel_;
    QListWidget* cuts_;
    std::vector<std::pair<QLabel*, Bilingual>> captions_;
};

} // namespace kdsp
