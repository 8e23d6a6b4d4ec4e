#pragma once

#include <array>
#include <vector>

class QAction;
class QTimer;
class QWidget;

namespace kdsp {

class BitmapButton;
class ComboBox;
class Edit;
class GraphImage;
class GroupBox;
class ListGrid;
class MarkerImage;
class PageControl;
class PlainLabel;
class ScrollBar;
class ScrollBox;
class SpinButtons;
class StyledLabel;
class StatusPane;
class ToolButton;
class TrackBar;

// The sheets of the main page control by index.
namespace sheet {
constexpr int Music = 0;
constexpr int Mic = 1;
constexpr int Effect = 2;
constexpr int Output = 3;
constexpr int Hint = 4;
constexpr int Record = 5;
constexpr int Aux = 6;
constexpr int System = 7;
constexpr int DynamicEq = 8;
constexpr int Count = 9;
} // namespace sheet

// The controls the console's logic works with, by what they are for. The
// window's builders set each member as they create its control. A sheet of
// the main page control is built the first time it is shown, so the
// members of a sheet are set only once `built` says it is; the rest of the
// window is built at once. The names beside the members are the controls'
// object names, which tests and the screenshot tool use.
struct WindowControls {
    // Two buttons standing for 0 (first) and 1 (second).
    using OptionPair = std::array<BitmapButton*, 2>;

    // A band strip wider than its window, and the bar that pans it.
    struct PannedStrip {
        ScrollBox* box = nullptr;
        ScrollBar* pan = nullptr;
        int bandWidth = 0; // one band's column, the step the strip scrolls by
    };

    // One channel's volumes on the settings sheets, with the markers of its
    // start and maximum volume beside the current-volume bar and the
    // number shown while a marker is dragged.
    struct VolumeChannel {
        TrackBar* current = nullptr;
        TrackBar* start = nullptr;
        TrackBar* maximum = nullptr;
        MarkerImage* startMarker = nullptr;
        MarkerImage* maximumMarker = nullptr;
        StyledLabel* value = nullptr;
    };

    // A group that saves and recalls the box's modes.
    struct ModeGroup {
        ComboBox* box = nullptr;
        Edit* name = nullptr;
        BitmapButton* recall = nullptr;
        BitmapButton* store = nullptr; // none in the auxiliary page's group
    };

    // A list of preset files with its name edit and buttons.
    struct FileGroup {
        ListGrid* list = nullptr;
        Edit* name = nullptr;
        BitmapButton* save = nullptr;
        BitmapButton* load = nullptr;
        QAction* remove = nullptr;
    };

    struct Title {
        PlainLabel* accessLabel = nullptr; // accessCodeLabel
        Edit* accessEdit = nullptr;        // accessCodeEdit
        StyledLabel* caption = nullptr;    // titleCaption
        ToolButton* undo = nullptr;        // undoButton
        ToolButton* redo = nullptr;        // redoButton
        // The two tunings to compare by ear: tuningAButton, tuningBButton.
        std::array<ToolButton*, 2> tunings{};
        ToolButton* compare = nullptr;  // compareButton
        ToolButton* fileMenu = nullptr; // fileMenuButton
    } title;

    struct TabRow {
        ToolButton* language = nullptr;  // languageButton
        PlainLabel* linkLabel = nullptr; // linkStatusLabel
        BitmapButton* link = nullptr;    // connectButton
        BitmapButton* unlink = nullptr;  // disconnectButton
        // Holds the focus when no edit should: editFocusSink.
        Edit* focusSink = nullptr;
    } tabs;

    // The main page control and what its sheets hold beyond the bound
    // controls.
    struct Pages {
        PageControl* area = nullptr; // viewPages

        ComboBox* inputBox = nullptr;         // music.input.source
        PlainLabel* inputLabel = nullptr;     // inputGainLabel
        Edit* inputGain = nullptr;            // music.input.gain
        SpinButtons* inputGainSpin = nullptr; // music.input.gain.spin
        PannedStrip musicStrip;               // musicBandStrip, musicBandPan

        GroupBox* micLimiter = nullptr; // micLimiterGroup
        GroupBox* micGate = nullptr;    // micGateGroup
        PannedStrip micStrip;           // micBandStrip, micBandPan

        PageControl* effectPages = nullptr; // effectPages

        GroupBox* outputMix = nullptr;         // outputMixGroup
        GroupBox* outputLimiter = nullptr;     // outputLimiterGroup
        GroupBox* outputCrossover = nullptr;   // outputCrossoverGroup
        GroupBox* outputBands = nullptr;       // outputBandGroup
        PlainLabel* leftDelayLabel = nullptr;  // leftDelayLabel
        PlainLabel* rightDelayLabel = nullptr; // rightDelayLabel
        TrackBar* rightDelayBar = nullptr;     // output.right.delay
        StatusPane* rightDelayPane = nullptr;  // output.right.delay.readout
        BitmapButton* leftMute = nullptr;      // output.mute
        BitmapButton* rightMute = nullptr;     // output.right.mute
        PannedStrip outputStrip;               // outputBandStrip, outputBandPan

        GroupBox* hintModeGroup = nullptr; // hintModeGroup

        PageControl* auxPages = nullptr;      // auxPages
        GroupBox* auxHintModeGroup = nullptr; // auxHintModeGroup
        // The auxiliary bands' gain edits: [0] the first tab's
        // (aux.music.N.gain, aux.mic.N.gain), [1] the second tab's.
        std::array<std::array<Edit*, 6>, 2> auxGainEdits{};

        OptionPair remote{};            // remoteControlOff, remoteControlOn
        PlainLabel* deviceId = nullptr; // deviceIdLabel
    } pages;

    // The graph and the small groups above it.
    struct Graph {
        QWidget* frame = nullptr;         // graphFrame
        QWidget* surface = nullptr;       // graphSurface
        GraphImage* image = nullptr;      // graphImage
        StyledLabel* readout = nullptr;   // graphReadout
        StyledLabel* passLabel = nullptr; // graphPassLabel
        // bandMarker1..bandMarker20, then highPassMarker and lowPassMarker.
        std::array<MarkerImage*, 22> markers{};
        BitmapButton* spectrum = nullptr;     // spectrumSwitch
        BitmapButton* lowTrigger = nullptr;   // lowTriggerSwitch
        GroupBox* outputModes = nullptr;      // outputModeGroup
        BitmapButton* autoMode = nullptr;     // outputModeAuto
        BitmapButton* manualMode = nullptr;   // outputModeManual
        GroupBox* passGroup = nullptr;        // eqPassGroup
        BitmapButton* eqReset = nullptr;      // eqResetButton
        BitmapButton* eqPass = nullptr;       // eq.bypass
        GroupBox* channelLinkGroup = nullptr; // channelLinkGroup
    } graph;

    // The settings page control beside the graph.
    struct Settings {
        PageControl* pages = nullptr; // settingsPages
        // Music, microphone, effect: SysMus..., SysMic..., SysEff...
        std::array<VolumeChannel, 3> volumes{};
        Edit* oldPassword = nullptr;            // oldPasswordEdit
        BitmapButton* checkPassword = nullptr;  // checkPasswordButton
        Edit* newPassword = nullptr;            // newPasswordEdit
        BitmapButton* changePassword = nullptr; // changePasswordButton
        Edit* host = nullptr;                   // hostEdit
        Edit* port = nullptr;                   // portEdit
        // The system sheet's, the hint page's and the auxiliary page's.
        std::array<ModeGroup, 3> modes{};
        // Whole setups (system sheet), hint equalisers (hint page).
        std::array<FileGroup, 2> files{};
        OptionPair volumePerMode{}; // system.volume.per_mode.off, .on
        OptionPair keyLock{};       // keyLockOff, keyLockOn
        OptionPair lrIndependent{}; // system.lr_locked.off, .on
        OptionPair userManager{};   // roleUser, roleManager
    } settings;

    // The unlock panel laid over the pages.
    struct Unlock {
        GroupBox* panel = nullptr;  // unlockPanel
        Edit* password = nullptr;   // unlockPasswordEdit
        BitmapButton* ok = nullptr; // unlockConfirm
    } unlock;

    // Groups in which a button's position is the value it stands for, and
    // the band number labels.
    struct Groups {
        std::array<ToolButton*, 13> viewSelectors{};  // view types 0..12
        std::array<ToolButton*, 3> effectSelectors{}; // echo A, echo B, reverb
        // Hint pages 22, 23, 24 and the hint system panel.
        std::array<ToolButton*, 4> hintSelectors{};
        std::array<BitmapButton*, 3> linkButtons{};       // left, same, right
        std::array<BitmapButton*, 2> outputModeButtons{}; // sing, disco
        std::array<BitmapButton*, 7> factoryModeButtons{};
        // By sheet of the main page control; the reverb has its own row.
        std::array<std::vector<StyledLabel*>, 9> numberLabels{};
        std::vector<StyledLabel*> reverbNumberLabels;
    } groups;

    // Hands the last edit to the graph; the window's own, not a control.
    QTimer* graphTimer = nullptr;

    // Which sheets of the main page control are built, by sheet index.
    std::array<bool, sheet::Count> builtSheets{};
    bool built(int sheetIndex) const { return builtSheets[static_cast<std::size_t>(sheetIndex)]; }
};

} // namespace kdsp
