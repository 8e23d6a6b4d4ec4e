#pragma once

#include "app/measure/measure_panel.h"
#include "measure/sound_io.h"

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace kdsp {

class GraphHost;

// The panel's widgets and what they act on. measure_panel.cpp lays it out
// and speaks its language, measure_curves.cpp keeps the measurements and
// their curves, measure_run.cpp plays and records.
class MeasurePanel::View : public QWidget {
public:
    explicit View(Parts parts);
    ~View() override;

    // measure_panel.cpp
    void setLanguage(Language language);
    QString text(const Bilingual& caption) const;
    void showStatus(const Bilingual& lead, const std::string& detail = {});
    void setOpen(bool open);

    // measure_curves.cpp
    void addMeasurement(Measurement measurement);
    void showCurrent();
    void currentEdited();
    void removeCurrent();
    void saveCurrent();
    void loadFile();
    void fit();
    // Puts the curves the panel draws on the graph again.
    void updateCurves();
    Measurement* current();

    // measure_run.cpp
    void fillDevices();
    void checkLevel();
    void startMeasuring();
    // Esc while sound plays stops it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    Parts parts_;
    FitAction fitAction_;
    Language language_ = Language::Chinese;
    bool open_ = false;
    bool warned_ = false;
    bool running_ = false;
    bool stopAsked_ = false;
    int nextNumber_ = 1;
    std::vector<Measurement> measurements_;
    std::vector<QString> drawn_; // the overlay names set last
    std::vector<measure::SoundDevice> outputs_;
    std::vector<measure::SoundDevice> inputs_;
    // The status line's lead and detail, shown again in the other language.
    Bilingual statusLead_;
    std::string statusDetail_;

    QPushButton* toggle_ = nullptr;
    QComboBox* output_ = nullptr;
    QComboBox* input_ = nullptr;
    QDoubleSpinBox* level_ = nullptr;
    QDoubleSpinBox* sweep_ = nullptr;
    QSpinBox* averages_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QPushButton* check_ = nullptr;
    QProgressBar* meter_ = nullptr;
    QLabel* meterText_ = nullptr;
    QPushButton* start_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QComboBox* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* shown_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* eqOutput_ = nullptr;
    QCheckBox* predicted_ = nullptr;
    QCheckBox* trueResponse_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLabel* status_ = nullptr;
    // Widgets whose caption is one of the panel's texts.
    std::vector<std::pair<QWidget*, const Bilingual*>> captions_;
};

} // namespace kdsp
