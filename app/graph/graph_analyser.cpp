/*
 * Feeds captured audio to the graph's spectrum analyser and handles its two toggle buttons.
 * startCapture routes recorded samples to the analyser; the spectrum switch turns the analyser on
 * or off and wakes the graph timer.
 */
#include "app/controls/containers.h"
#include "app/controls/control_looks.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/graph/graph_controller.h"
#include "app/window/main_window.h"

namespace kdsp {

void GraphController::startCapture() {
    recorder_.setOnRecord([this](std::span<const std::uint8_t> samples,
                                 std::span<const std::uint8_t>) { analyser_.record(samples); });
    recorder_.setTriggered(false);
    // If capture cannot start, the analyser is marked as having no audio, and the spectrum switch
    // then refuses to turn on.
    if (!recorder_.start())
        analyser_.setAudioAvailable(false);
}

void GraphController::spectrumSwitchClicked() {
    BitmapButton* button = window_.controls().graph.spectrum;
    const int state = ToggleTwoState(button);
    if (!analyser_.audioAvailable()) {
        console_.showPrompt("没检测到音频设备", "Audio device is not detected");
        // The click has already toggled the button on, so toggling again puts it back to off.
        if (state != 0)
            ToggleTwoState(button);
        analyser_.setOn(false);
        return;
    }
    if (state != 0) {
        analyser_.setOn(true);
        console_.setCaptureFrozen(false);
        analyser_.setFrozen(false);
        // The graph timer drives computing and painting; tick() stops it again once the analyser
        // is off.
        wakeTimer();
    } else {
        analyser_.setOn(false);
        paintCurrentPage();
    }
}

void GraphController::lowTriggerClicked() {
    BitmapButton* button = window_.controls().graph.lowTrigger;
    analyser_.setLowTrigger(ToggleTwoState(button) != 0);
}

} // namespace kdsp
