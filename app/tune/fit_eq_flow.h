#pragma once

#include "app/tune/fit_settings.h"
#include "measure/frequency_response.h"
#include "model/bilingual.h"
#include "model/parameter_store.h"
#include "tune/fit_plan.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QThread;
class QWidget;

namespace kdsp {

class Console;
class FitDialog;
class GraphOverlays;
class Workflows;

// The console's Fit EQ: fits a measurement (the measurement panel's, or a
// saved file) to a target off the window's thread, shows the proposed
// bands in its dialog and the predicted curve and the target on the graph
// before anything is sent, and applies them as one undo step sent as any
// edit is (off line the image alone changes), keeping the image before
// for compare. Cancel leaves everything as it was.
class FitEqFlow : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window = nullptr;
        Console* console = nullptr;
        Workflows* workflows = nullptr;
        GraphOverlays* overlays = nullptr;
    };
    // Asks for a response text file to read; empty when the user cancels.
    using FileChooser = std::function<QString(const QString& title)>;

    // The curves it draws on the graph.
    static const QString PredictedCurve;
    static const QString TargetCurve;

    explicit FitEqFlow(Parts parts);
    ~FitEqFlow() override;

    // Opens the dialog on `measured`, which `source` names to the user,
    // with `output` ("main.left", "sub", ...) chosen when it is one of
    // FitOutputs(). `heardThrough` is the box's image when it was measured;
    // without one the measurement is taken as heard through the image as
    // it is now.
    void open(measure::FrequencyResponse measured, const QString& source,
              std::string_view output = {},
              std::optional<ParameterStore> heardThrough = std::nullopt);
    // Asks for a saved measurement and opens the dialog on it.
    void openFile();
    void setFileChooser(FileChooser choose) { choose_ = std::move(choose); }

    FitDialog& dialog();
    // A fit is under way.
    bool fitting() const { return worker_ != nullptr; }
    // The proposal shown, if any.
    const std::optional<tune::FitPlan>& plan() const { return plan_; }

signals:
    // A fit ended: its proposal or why there is none is shown.
    void fitShown();

private:
    // What a fit works on, settled on the window's thread.
    struct Job {
        measure::FrequencyResponse target;
        tune::EqSlots eq;
        Bilingual name; // of the equaliser, as the user chose it
        tune::BandChoice choice;
        tune::FitLimits limits;
    };
    std::optional<Job> prepare();
    void refit();
    void start();
    void finished();
    void show(tune::FitPlan plan);
    void showProblem(const Bilingual& reason);
    void apply();
    void cancel();
    void chooseTarget();
    void clearCurves();
    std::optional<measure::FrequencyResponse> readResponse(const QString& file);
    // The writes of `plan` that change the console's image.
    std::vector<tune::SlotWrite> changesOf(const tune::FitPlan& plan) const;

    Parts parts_;
    FitDialog* dialog_ = nullptr;
    FileChooser choose_;
    measure::FrequencyResponse measured_;
    std::optional<ParameterStore> heardThrough_;
    std::optional<Job> job_;            // of the fit running or shown
    std::optional<tune::FitPlan> plan_; // shown
    QThread* worker_ = nullptr;
    std::shared_ptr<tune::FitPlan> result_;
    bool again_ = false;
};

} // namespace kdsp
