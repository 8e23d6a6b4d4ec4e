#pragma once

#include "app/measure/measurements.h"
#include "model/bilingual.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kdsp {

class GraphHost;
class GraphOverlays;
class ParameterStore;

namespace measure {
class SoundIo;
}

// What the Fit EQ button hands on: the measurement chosen in the panel and
// the output whose EQ is to correct it ("main.left", "sub", ...).
struct FitRequest {
    Measurement measurement;
    std::string output;
};

// The measurement mode of the graph area: a "Measure" switch beside the
// graph's groups opens a panel above the graph that plays sweeps on an
// output device, records them on an input device and keeps the curves,
// drawn on the graph beside the EQ curve. It only reads the store: no
// measurement, failed or not, writes anything to the box.
class MeasurePanel {
public:
    struct Parts {
        QWidget* graphFrame = nullptr; // graphFrame: its first row and the graph
        GraphOverlays* overlays = nullptr;
        GraphHost* host = nullptr;             // says when the EQ changed
        const ParameterStore* store = nullptr; // for the outputs' EQ
        measure::SoundIo* sound = nullptr;
        // Asks before the first sound is played; true goes on. Default: a
        // message box.
        std::function<bool(const Bilingual& question)> confirm;
        // A file to save to (`save`) or load from; empty for none. Default:
        // Qt's file dialog.
        std::function<QString(bool save)> chooseFile;
    };
    using FitAction = std::function<void(const FitRequest& request)>;

    explicit MeasurePanel(Parts parts);
    ~MeasurePanel();

    void setLanguage(Language language);
    // Opens or closes the panel, as its switch does.
    void setOpen(bool open);
    // Keeps `measurement` as if just measured: listed, chosen and drawn.
    void add(Measurement measurement);
    // What Fit EQ does; the button stays disabled without one.
    void setFitAction(FitAction action);
    // The measurement shown in the panel's list, or nullptr.
    const Measurement* current() const;
    // The panel's widget (hidden until the switch opens it).
    QWidget* widget() const;

    // The widget behind the panel, declared in measure_panel_view.h.
    class View;

private:
    // Inside the graph frame, which may go first.
    QPointer<View> view_;
};

} // namespace kdsp
