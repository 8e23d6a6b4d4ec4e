#pragma once

#include "app/app_options.h"
#include "app/desktop/preset_file_actions.h"
#include "app/desktop/qt_translations.h"
#include "app/measure/measure_panel.h"
#include "app/workflows/unsaved_question.h"
#include "audio/wave_input.h"
#include "link/link_engine.h"
#include "link/link_timer_driver.h"
#include "measure/sound_io.h"
#include "model/commit_recorder.h"
#include "model/edit_history.h"
#include "model/parameter_store.h"
#include "presets/preset_folders.h"

#include <filesystem>
#include <memory>

class QSettings;

namespace kdsp {

class CommsWindow;
class Console;
class ConsoleFeedbackEdits;
class DesktopMenu;
class Editors;
class EditorLink;
class FitEqFlow;
class GraphController;
class ConsoleLinkHost;
class DaemonSession;
class MainWindow;
class MessagePrompter;
class Prompter;
class QtClientSocket;
class QtSerialPort;
class RingOutDialog;
class SerialPortList;
class SimServer;
class StatusDialog;
class Workflows;

// What the platform provides unless a caller (a test, the demo) brings its own.
struct ConsoleSeams {
    std::unique_ptr<HidService> hid;        // default: hidapi
    std::optional<QStringList> serialPorts; // default: the system's ports
    Prompter* prompter = nullptr;           // default: message boxes
    // default: the --audio-file loop, else the system's sound input
    std::unique_ptr<audio::WaveInput> audioInput;
    // The folder that holds the preset folder "Mode". Default: beside the
    // executable when that is writable, else the user's data folder.
    std::optional<std::filesystem::path> presetBase;
    LinkTimerFactory linkTimers; // default: Qt timers on the event loop
    UnsavedAsker unsavedAsker;   // default: a message box asks before closing
    // Where the window's place and the recent files are kept between runs.
    // Default: the user's settings of the console.
    QSettings* settings = nullptr;
    // Asks for a preset file to open or save. Default: Qt's file dialog.
    PresetFileActions::FileChooser chooseFile;
    // The sound devices the measurement panel plays and records on.
    // Default: the system's, through Qt Multimedia.
    std::unique_ptr<measure::SoundIo> sound;
};

// The whole console: the main window and its console logic, the status
// dialog and the communications window, the link engine with its
// transports, and in demo mode a simulated box on loopback.
//
// It owns the store and builds the path of an edit in one direction: the
// engine over the store, the recorder in front of the engine, the console's
// model in front of the recorder. The link's events come back to the console
// through its host, which is handed the console once it exists.
class ConsoleApp {
public:
    explicit ConsoleApp(const AppOptions& options, ConsoleSeams seams = {});
    ~ConsoleApp();

    // Shows the window where it was last (or fitted to the screen); the
    // first device scan then starts the search.
    void show();

    MainWindow& window() { return *window_; }
    Console& console() { return *console_; }
    GraphController& graph() { return *graph_; }
    MeasurePanel& measurePanel() { return *measure_; }
    LinkEngine& engine() { return *engine_; }
    StatusDialog& statusDialog() { return *status_; }
    CommsWindow& commsWindow() { return *comms_; }
    Workflows& workflows() { return *workflows_; }
    PresetFileActions& presetFiles() { return *presetFiles_; }
    DesktopMenu& desktopMenu() { return *desktopMenu_; }
    FitEqFlow& fitEq() { return *fitEq_; }
    RingOutDialog& ringOut();
    const QtTranslations& qtTranslations() const { return qtTranslations_; }
    // The console quits (its window closed, or the program told to end): a
    // ring-out still running puts the volume back, and what the link still
    // owes the box goes out before it signs off. Runs once; the event loop
    // must go on until closedDown().
    void closeDown();
    bool closedDown() const;
    // What quitting did about the changes still on their way, as a line for
    // the terminal; empty when nothing was owed.
    QString closingReport() const;

    // The demo's simulated box, or nullptr.
    SimServer* demoBox() { return demoBox_.get(); }
    // The link through a daemon (--daemon), or nullptr.
    DaemonSession* daemon() { return daemon_.get(); }

private:
    // Where the console's TCP stage connects.
    struct Endpoint {
        QString host;
        QString port;
    };
    // The demo's box on loopback, which `endpoint` names once it listens;
    // the platform's ports and USB stay unused.
    void startDemoBox(ConsoleSeams& seams, Endpoint& endpoint);
    void openAudioInput(const AppOptions& options, std::unique_ptr<audio::WaveInput> input);
    // The link engine with its host and transports, over the store.
    void makeLink(ConsoleSeams& seams);
    // The recorder, the workflows that watch it and the console that
    // commits to it.
    void makeConsole();
    void showEndpoint(const Endpoint& endpoint);
    // The link buttons, the window's closing and the language of the dialogs.
    void connectWindow();
    // The settings kept between runs and the unsaved-changes question.
    void takeUserSeams(ConsoleSeams& seams);
    void attachWorkflows(const PresetFolders& folders, UnsavedAsker ask);
    // The file dialog, recent files, drops, the menu, F1 and About.
    void attachDesktop(const PresetFolders& folders, ConsoleSeams& seams);
    // Fit EQ, from the measurement panel or a saved measurement.
    void attachFitEq();
    // Ringing out the microphones, from the menu.
    void attachFeedback();
    // Everything that speaks the console's language beyond its window.
    void followLanguage(Language language);

    // The link through a daemon in place of the engine's own.
    void makeDaemonLink(const QString& url);

    bool hidScansItself_ = false;
    bool closing_ = false;
    ParameterStore store_; // the console's image of the box
    EditHistory history_;
    std::unique_ptr<SimServer> demoBox_;
    std::unique_ptr<audio::WaveInput> audioInput_; // outlives the graph capturing from it
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<MessagePrompter> messageBoxes_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<StatusDialog> status_;
    std::unique_ptr<CommsWindow> comms_;
    std::unique_ptr<SerialPortList> serialPorts_;
    std::unique_ptr<ConsoleLinkHost> host_;
    std::unique_ptr<QtSerialPort> serial_;
    std::unique_ptr<QtClientSocket> tcp_;
    std::unique_ptr<HidService> hid_;
    std::unique_ptr<LinkEngine> engine_;
    std::unique_ptr<DaemonSession> daemon_;    // takes the engine's place when set
    std::unique_ptr<CommitRecorder> recorder_; // in front of the engine or the daemon
    std::unique_ptr<Workflows> workflows_;     // watches the recorder
    std::unique_ptr<Console> console_;         // commits to the recorder
    std::unique_ptr<GraphController> graph_;
    std::unique_ptr<measure::SoundIo> sound_;
    std::unique_ptr<MeasurePanel> measure_; // draws on the graph
    std::unique_ptr<EditorLink> editorLink_;
    std::unique_ptr<Editors> editors_;
    std::unique_ptr<QSettings> ownSettings_;
    QSettings* settings_ = nullptr;
    UnsavedAsker ask_;
    QtTranslations qtTranslations_;
    std::unique_ptr<PresetFileActions> presetFiles_;
    std::unique_ptr<DesktopMenu> desktopMenu_;
    std::unique_ptr<FitEqFlow> fitEq_;
    std::unique_ptr<ConsoleFeedbackEdits> feedbackEdits_;
    std::unique_ptr<RingOutDialog> ringOut_;
};

} // namespace kdsp
