/*
 * Manages the Measure panel's list of loaded measurements and draws them over the graph.
 * addMeasurement(), loadFile() and removeCurrent() change measurements_ and the combo list
 * together, and showCurrent() then syncs the edit widgets and the curves. updateCurves() builds
 * every overlay: each shown measurement, its prediction through the chosen EQ output, and the
 * output's true response. It changes only the overlays that differ from the ones it drew last.
 * scheduleCurves() folds the calls made in one event-loop turn into one update.
 */
#include "app/graph/graph_overlays.h"
#include "app/measure/measure_panel_view.h"
#include "app/measure/measure_texts.h"
#include "app/qt_text.h"
#include "chain/signal_chain.h"
#include "dsp/true_response.h"
#include "presets/atomic_file.h"
#include "presets/preset_folders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <array>

namespace kdsp {

namespace texts = measure_texts;

namespace {

// A colour a measurement, in turn; its prediction is drawn dashed in it.
const std::array<QColor, 5> MeasurementColours{QColor(0, 90, 255), QColor(0, 150, 60),
                                               QColor(150, 40, 200), QColor(0, 150, 170),
                                               QColor(140, 90, 30)};
const QColor TrueResponseColour(200, 0, 60);

// Larger than a measurement file of the most points ever is.
constexpr qint64 LargestFile = 64LL * 1024 * 1024;

// Copies the response and shifts every point by offsetDb, leaving the measurement itself
// unchanged.
OverlayCurve Curve(const measure::FrequencyResponse& response, double offsetDb, QColor colour,
                   bool dashed) {
    OverlayCurve curve;
    curve.hz = response.hz;
    curve.db = response.db;
    for (double& db : curve.db)
        db += offsetDb;
    curve.colour = colour;
    curve.dashed = dashed;
    return curve;
}

} // namespace

Measurement* MeasurePanel::View::current() {
    const int index = list_->currentIndex();
    // Any index outside measurements_ gives null, including -1 for an empty list.
    return index >= 0 && index < static_cast<int>(measurements_.size())
               ? &measurements_[static_cast<std::size_t>(index)]
               : nullptr;
}

void MeasurePanel::View::addMeasurement(Measurement measurement) {
    // What the box ran while it was heard; a file's is not known, so the
    // box as it is now stands for it, as Fit EQ takes it.
    if (!measurement.heardThrough && parts_.store != nullptr)
        measurement.heardThrough = *parts_.store;
    measurements_.push_back(std::move(measurement));
    {
        // The list's signals are blocked while the item is added. The new item is then made
        // current, and showCurrent() runs directly.
        const QSignalBlocker blocker(list_);
        list_->addItem(QtText(measurements_.back().name));
    }
    list_->setCurrentIndex(list_->count() - 1);
    showCurrent();
}

void MeasurePanel::View::showCurrent() {
    const Measurement* chosen = current();
    {
        // Blocking both widgets keeps the programmatic fill from calling currentEdited() and
        // writing into a measurement.
        const QSignalBlocker nameBlocker(name_);
        const QSignalBlocker shownBlocker(shown_);
        name_->setText(chosen ? QtText(chosen->name) : QString());
        shown_->setChecked(chosen && chosen->shown);
    }
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(shown_),
                       static_cast<QWidget*>(save_), static_cast<QWidget*>(remove_)})
        w->setEnabled(chosen != nullptr);
    // Fit needs a chosen measurement and an action to carry it out. Without either, the button
    // stays disabled.
    fit_->setEnabled(chosen != nullptr && fitAction_ != nullptr);
    updateCurves();
}

void MeasurePanel::View::currentEdited() {
    Measurement* chosen = current();
    if (chosen == nullptr)
        return;
    const std::string name = name_->text().trimmed().toStdString();
    // A name that is blank after trimming keeps the old one, while the shown box is applied
    // regardless.
    if (!name.empty()) {
        chosen->name = name;
        list_->setItemText(list_->currentIndex(), QtText(name));
    }
    chosen->shown = shown_->isChecked();
    updateCurves();
}

void MeasurePanel::View::removeCurrent() {
    const int index = list_->currentIndex();
    if (current() == nullptr)
        return;
    measurements_.erase(measurements_.begin() + index);
    {
        const QSignalBlocker blocker(list_);
        list_->removeItem(index);
    }
    showCurrent();
}

void MeasurePanel::View::saveCurrent() {
    const Measurement* chosen = current();
    if (chosen == nullptr)
        return;
    // An empty result means the user cancelled the file dialog, and nothing is written.
    const QString file = parts_.chooseFile(true);
    if (file.isEmpty())
        return;
    if (const std::error_code why =
            WriteFileAtomically(PathFromUtf8(file.toStdString()), MeasurementText(*chosen)))
        showStatus(texts::CannotWrite, file.toStdString() + ": " + why.message());
}

void MeasurePanel::View::loadFile() {
    const QString file = parts_.chooseFile(false);
    if (file.isEmpty())
        return;
    QFile in(file);
    // The size is checked before readAll(), so an oversized file is refused without reading it
    // into memory.
    if (!in.open(QIODevice::ReadOnly) || in.size() > LargestFile) {
        showStatus(texts::CannotRead, file.toStdString() + ": " + in.errorString().toStdString());
        return;
    }
    const QByteArray bytes = in.readAll();
    std::string error;
    auto measurement = ParseMeasurement(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        QFileInfo(file).completeBaseName().toStdString(), error);
    if (!measurement) {
        showStatus(texts::CannotRead, file.toStdString() + ": " + error);
        return;
    }
    addMeasurement(std::move(*measurement));
}

void MeasurePanel::View::fit() {
    const Measurement* chosen = current();
    if (chosen != nullptr && fitAction_)
        fitAction_({*chosen, eqOutput_->currentText().toStdString()});
}

void MeasurePanel::View::scheduleCurves() {
    // Only the predicted and true-response curves depend on the store, so with both off nothing is
    // scheduled. curvesDue_ keeps it to one update per event-loop turn.
    if (curvesDue_ || !(predicted_->isChecked() || trueResponse_->isChecked()))
        return;
    curvesDue_ = true;
    QTimer::singleShot(0, this, [this] {
        curvesDue_ = false;
        updateCurves();
    });
}

void MeasurePanel::View::updateCurves() {
    GraphOverlays& overlays = *parts_.overlays;
    std::vector<std::pair<QString, OverlayCurve>> curves;
    const bool predict = predicted_->isChecked();
    const bool truth = trueResponse_->isChecked();
    std::optional<chain::OutputSetting> output;
    // An empty output list gives index -1, which is clamped to 0. The size check below then leaves
    // output empty.
    const auto index = static_cast<std::size_t>(std::max(eqOutput_->currentIndex(), 0));
    if ((predict || truth) && parts_.store != nullptr) {
        const auto settings = chain::ReadChainSettings(*parts_.store);
        if (index < settings.outputs.size())
            output = settings.outputs[index];
    }
    // The true response below is drawn even while the panel is closed.
    if (open_) {
        for (std::size_t i = 0; i < measurements_.size(); ++i) {
            const Measurement& m = measurements_[i];
            if (!m.shown)
                continue;
            // The colours cycle, so the sixth measurement, at i = 5, takes the first colour again.
            const QColor colour = MeasurementColours[i % MeasurementColours.size()];
            const double offset = DisplayOffsetDb(m.response);
            // Keys come from list positions. After a removal the keys shift, and the comparison
            // below redraws whatever changed.
            const QString key = QStringLiteral("measure/%1").arg(i);
            curves.emplace_back(key, Curve(m.response, offset, colour, false));
            // A prediction needs the chosen output both now and in the settings the measurement
            // was heard through. It shares the measurement's colour and offset, drawn dashed.
            if (predict && output && m.heardThrough) {
                const auto then = chain::ReadChainSettings(*m.heardThrough);
                if (index < then.outputs.size())
                    curves.emplace_back(
                        key + QStringLiteral("/predicted"),
                        Curve(Predicted(m.response, then.outputs[index].filter, output->filter),
                              offset, colour, true));
            }
        }
    }
    if (truth && output) {
        dsp::ResponseSum sum{};
        chain::FilterTrueResponse(output->filter, sum);
        const auto& hz = dsp::GridFrequencies();
        OverlayCurve curve;
        curve.hz.assign(hz.begin(), hz.end());
        curve.db.assign(sum.begin(), sum.end());
        curve.colour = TrueResponseColour;
        curve.dashed = true;
        curves.emplace_back(QStringLiteral("measure/true"), std::move(curve));
    }

    std::vector<QString> names;
    for (const auto& [name, curve] : curves)
        names.push_back(name);
    // Overlays drawn last time but absent now are removed.
    for (const QString& name : drawn_)
        if (std::ranges::find(names, name) == names.end())
            overlays.remove(name);
    for (auto& [name, curve] : curves) {
        const OverlayCurve* before = overlays.find(name);
        // An overlay is replaced only when some field differs, so unchanged curves are not drawn
        // again.
        if (before == nullptr || before->hz != curve.hz || before->db != curve.db ||
            before->colour != curve.colour || before->dashed != curve.dashed)
            overlays.set(name, std::move(curve));
    }
    drawn_ = std::move(names);
}

} // namespace kdsp
