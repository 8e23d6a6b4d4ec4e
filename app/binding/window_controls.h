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

// The controls the console's logic works with, by what they are for. The
// window fills it once it is built; every member is then set. The
// component names beside the members are the controls' object names.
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
        PlainLabel* accessLabel = nullptr; // SysLogoLabel
        Edit* accessEdit = nullptr;        // SysLogoEdit
        StyledLabel* caption = nullptr;    // RzLabel9
        ToolButton* undo = nullptr;        // UndoBtn
        ToolButton* redo = nullptr;        // RedoBtn
        // The two tunings to compare by ear: SlotABtn, SlotBBtn.
        std::array<ToolButton*, 2> tunings{};
        ToolButton* compare = nullptr;  // CompareBtn
        ToolButton* fileMenu = nullptr; // FileMenuBtn
    } title;

    struct TabRow {
        ToolButton* language = nullptr;  // RzToolButton11
        PlainLabel* linkLabel = nullptr; // LinkLabel
        BitmapButton* link = nullptr;    // LinkBtn
        BitmapButton* unlink = nullptr;  // UnLinkBtn
        // Holds the focus when no edit should: Examplexx.
        Edit* focusSink = nullptr;
    } tabs;

    // The main page control and what its sheets hold beyond the bound
    // controls.
    struct Pages {
        PageControl* area = nullptr; // FormPageItem

        ComboBox* inputBox = nullptr;         // SysInputBox
        PlainLabel* inputLabel = nullptr;     // InputLabel
        Edit* inputGain = nullptr;            // MusGain1Edit
        SpinButtons* inputGainSpin = nullptr; // MusGain1UpDown
        PannedStrip musicStrip;               // MusScrollBox, MusPanScrollBar

        GroupBox* micLimiter = nullptr; // AdvGroupBox1
        GroupBox* micGate = nullptr;    // AdvGroupBox16
        PannedStrip micStrip;           // MicScrollBox, MicPanScrollBar

        PageControl* effectPages = nullptr; // EffPageControl

        GroupBox* outputMix = nullptr;         // AdvGroupBox6
        GroupBox* outputLimiter = nullptr;     // OutLimiteGroup
        GroupBox* outputCrossover = nullptr;   // OutLHPGroup
        GroupBox* outputBands = nullptr;       // AdvGroupBox21
        PlainLabel* leftDelayLabel = nullptr;  // OutLDelayLabel
        PlainLabel* rightDelayLabel = nullptr; // Label157
        TrackBar* rightDelayBar = nullptr;     // MainRdelayBar
        StatusPane* rightDelayPane = nullptr;  // MainRdelayPane
        BitmapButton* leftMute = nullptr;      // MainLmuteBtn
        BitmapButton* rightMute = nullptr;     // MainRmuteBtn
        PannedStrip outputStrip;               // MainScrollBox, MainPanScrollBar

        GroupBox* hintModePage = nullptr; // HintModePage

        PageControl* auxPages = nullptr;   // AuxPageCtrol
        GroupBox* hintLoadGroup = nullptr; // SysHintLoadGrop
        // The auxiliary bands' gain edits: [0] the first tab's
        // (AUXMUSGainEdit1..3, AUXMICGainEdit1..3), [1] the second tab's.
        std::array<std::array<Edit*, 6>, 2> auxGainEdits{};

        OptionPair remote{};            // SysRemoteBtn1, 2
        PlainLabel* deviceId = nullptr; // DeviceIDLabel
    } pages;

    // The graph and the small groups above it.
    struct Graph {
        QWidget* frame = nullptr;         // AdvPanel1
        QWidget* surface = nullptr;       // AdvPanel2
        GraphImage* image = nullptr;      // Image1
        StyledLabel* readout = nullptr;   // EQlabel
        StyledLabel* passLabel = nullptr; // EQPassLabel
        // EP1..EP20, then HPF and LPF.
        std::array<MarkerImage*, 22> markers{};
        BitmapButton* spectrum = nullptr;   // PinPPBtn
        BitmapButton* lowTrigger = nullptr; // PinDCFBtn
        GroupBox* outputModes = nullptr;    // SingleDiscoGrop
        BitmapButton* autoMode = nullptr;   // AutoModeBtn
        BitmapButton* manualMode = nullptr; // ManulModeBtn
        GroupBox* passGroup = nullptr;      // EQPassGrop
        BitmapButton* eqReset = nullptr;    // EQResetBtn
        BitmapButton* eqPass = nullptr;     // MusEQAllpassBtn
        GroupBox* copyGroup = nullptr;      // CopyGrop
    } graph;

    // The settings page control beside the graph.
    struct Settings {
        PageControl* pages = nullptr; // AdvPageControl1
        // Music, microphone, effect: SysMus..., SysMic..., SysEff...
        std::array<VolumeChannel, 3> volumes{};
        Edit* oldPassword = nullptr;            // PassPanelLabel1
        BitmapButton* checkPassword = nullptr;  // RzBmpButton22
        Edit* newPassword = nullptr;            // NewPassLabel1
        BitmapButton* changePassword = nullptr; // RzBmpButton23
        Edit* host = nullptr;                   // IPstrEdit
        Edit* port = nullptr;                   // IPPortStrEdit
        // The system sheet's, the hint page's and the auxiliary page's.
        std::array<ModeGroup, 3> modes{};
        // Whole setups (system sheet), hint equalisers (hint page).
        std::array<FileGroup, 2> files{};
        OptionPair volumePerMode{}; // SysVolRunBtn1, 2
        OptionPair keyLock{};       // SysPanelBtn1, 2
        OptionPair lrIndependent{}; // SysLRBtn1, 2
        OptionPair userManager{};   // SysUserBtn, SysManagerBtn
    } settings;

    // The unlock panel laid over the pages.
    struct Unlock {
        GroupBox* panel = nullptr;  // FirstCheckGrop
        Edit* password = nullptr;   // PanelPassWordEdit
        BitmapButton* ok = nullptr; // RzBmpButton4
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

    // Hands the last edit to the graph; set by the window, not collected.
    QTimer* graphTimer = nullptr;
};

} // namespace kdsp
