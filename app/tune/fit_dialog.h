#pragma once

#include "app/tune/fit_settings.h"
#include "model/bilingual.h"
#include "tune/fit_plan.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kdsp {

// The settings of a fit and what it proposes: the bands as the box shows
// them and the error before and after. It sends nothing; Apply and Cancel
// are the caller's to act on.
class FitDialog : public QDialog {
    Q_OBJECT
public:
    explicit FitDialog(QWidget* parent);

    void setLanguage(Language language);
    // What the measurement is ("the panel's last sweep", a file name).
    void setSource(const QString& source);

    FitSettings settings() const;
    // Chooses output `index` of FitOutputs() without fitting again.
    void setOutput(int index);
    void setTargetFile(const QString& file);
    // A fit of these settings is under way: nothing to apply yet.
    void showFitting();
    // The fit proposes `plan`; `changes` whether it differs from the
    // console's image at all.
    void showPlan(const tune::FitPlan& plan, bool changes);
    // No fit: `reason` says why.
    void showProblem(const Bilingual& reason);

    QPushButton* applyButton() const { return apply_; }
    QTableWidget* bandTable() const { return table_; }
    QString statusText() const;

signals:
    // Any setting changed.
    void settingsChanged();
    void chooseTargetFile();
    void applyPressed();

private:
    void build();
    void showTexts();
    void showTargetRows();
    void setStatus(const Bilingual& text);

    Language language_ = Language::Chinese;
    QString source_;
    QString targetFile_;
    Bilingual status_;
    QFormLayout* form_;
    QComboBox* output_;
    QComboBox* mode_;
    QComboBox* target_;
    QDoubleSpinBox* corner_;
    QDoubleSpinBox* lift_;
    QDoubleSpinBox* tilt_;
    QPushButton* targetFileButton_;
    QComboBox* bands_;
    QDoubleSpinBox* low_;
    QDoubleSpinBox* high_;
    QDoubleSpinBox* maxBoost_;
    QDoubleSpinBox* maxCut_;
    QDoubleSpinBox* minQ_;
    QDoubleSpinBox* maxQ_;
    QCheckBox* shelves_;
    QLabel* sourceLabel_;
    QLabel* statusLabel_;
    QLabel* legend_;
    QTableWidget* table_;
    QPushButton* apply_;
    QPushButton* cancel_;
    std::vector<QLabel*> captions_;
};

} // namespace kdsp
