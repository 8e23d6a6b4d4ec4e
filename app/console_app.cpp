/*
 * Builds and tears down the whole console application: the main window and its dialogs, the link
 * engine with serial, TCP and HID transports, an optional daemon session that takes over the link,
 * the console, audio in and out, the graph, measurement, editors, workflows and desktop tools.
 * ConsoleSeams lets a caller supply ports, HID, sound, audio input, settings, prompter and file
 * choosers, and a seam left empty gets the platform part. The build order matters: the engine
 * exists before the daemon session and console use it, and the desktop menu exists before tools
 * are added to it. Closing runs closeDown once, then the destructor resets the parts in dependency
 * order.
 */
#include "app/console_app.h"

#include "app/console/console.h"
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/daemon_editor_link.h"
#include "app/desktop/desktop_menu.h"
#include "app/desktop/manual.h"
#include "app/dialogs/comms_window.h"
#include "app/dialogs/message_prompter.h"
#include "app/dialogs/status_dialog.h"
#include "app/editors/editors.h"
#include "app/editors/engine_editor_link.h"
#include "app/feedback/console_feedback_edits.h"
#include "app/feedback/ring_out_dialog.h"
#include "app/graph/graph_controller.h"
#include "app/link/console_link_host.h"
#include "app/link/daemon_session.h"
#include "app/qt_text.h"
#include "app/tune/fit_eq_flow.h"
#include "app/window/main_window.h"
#include "app/window/parameter_tooltips.h"
#include "app/window/window_placement.h"
#include "app/workflows/workflows.h"
#include "audio/qt/looped_wave_input.h"
#include "audio/qt/qt_sound_io.h"
#include "audio/qt/qt_wave_input.h"
#include "link/empty_hid_service.h"
#include "link/qt/hidapi_service.h"
#include "link/qt/link_timers.h"
#include "link/qt/qt_client_socket.h"
#include "link/qt/qt_serial_port.h"
#include "sim/qt/sim_server.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace kdsp {

namespace {

// Hands ChoosePresetBase the program's folder, the per-user data folder and a test of whether a
// folder is writable; the choice itself is ChoosePresetBase's.
std::filesystem::path defaultPresetBase() {
    const auto path = [](const QString& text) { return PathFromUtf8(text.toStdString()); };
    return ChoosePresetBase(
        path(QCoreApplication::applicationDirPath()),
        path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
        [](const std::filesystem::path& folder) {
            return QFileInfo(QString::fromStdString(Utf8FromPath(folder))).isWritable();
        });
}

} // namespace

ConsoleApp::ConsoleApp(const AppOptions& options, ConsoleSeams seams) : store_(StartupStore()) {
    // The host and port from the options stay the endpoint unless the demo box replaces them.
    Endpoint endpoint{options.tcpHost, options.tcpPort};
    if (options.demo)
        startDemoBox(seams, endpoint);
    // Unlike the demo, which fills only empty seams, this overrides whatever ports and HID service
    // the caller supplied.
    if (!options.daemon.isEmpty()) {
        // The daemon owns the box's link: the console searches nowhere.
        seams.serialPorts = QStringList{};
        seams.hid = std::make_unique<EmptyHidService>();
    }

    window_ = std::make_unique<MainWindow>();
    messageBoxes_ = std::make_unique<MessagePrompter>(window_.get());
    // A caller's prompter replaces the message boxes, which are still made because followLanguage
    // sets their language.
    prompter_ = seams.prompter ? seams.prompter : messageBoxes_.get();
    status_ = std::make_unique<StatusDialog>(window_.get());
    // engine_ is made later in makeLink; this callback reads it only when the comms window calls
    // it.
    comms_ = std::make_unique<CommsWindow>([this] { engine_->startTcpConnection(); });
    makeLink(seams);
    // After makeLink, because the session takes the engine's texts and the host.
    if (!options.daemon.isEmpty())
        makeDaemonLink(options.daemon);
    // After the daemon link, because makeConsole routes commits to the daemon when there is one.
    makeConsole();
    openAudioInput(options, std::move(seams.audioInput));
    graph_ = std::make_unique<GraphController>(*window_, console_->graphHost(), *audioInput_);
    sound_ = seams.sound ? std::move(seams.sound) : std::make_unique<audio::QtSoundIo>();
    measure_ = std::make_unique<MeasurePanel>(MeasurePanel::Parts{window_->controls().graph.frame,
                                                                  &graph_->overlays(),
                                                                  &console_->graphHost(),
                                                                  &store_,
                                                                  sound_.get(),
                                                                  {},
                                                                  {}});
    showEndpoint(endpoint);
    connectWindow();
    console_->start();
    // Editors reach the box through the daemon when there is one, otherwise straight through the
    // engine.
    if (daemon_)
        editorLink_ = std::make_unique<DaemonEditorLink>(*daemon_, engine_->texts());
    else
        editorLink_ = std::make_unique<EngineEditorLink>(*engine_);
    // A preset base supplied in the seams wins over defaultPresetBase.
    const PresetFolders folders =
        PresetFoldersUnder(seams.presetBase ? *seams.presetBase : defaultPresetBase());
    editors_ = std::make_unique<Editors>(*window_, console_->editorParts(), *editorLink_,
                                         *prompter_, folders);
    takeUserSeams(seams);
    attachWorkflows(folders, ask_);
    attachDesktop(folders, seams);
    attachFitEq();
    attachFeedback();
    // Gives every part the console's current language; connectWindow has already tied
    // languageChanged to followLanguage, so switches from here on reach them too.
    followLanguage(console_->language());
    // Only an English request switches; any other option keeps the console's starting language.
    if (options.language == Language::English)
        console_->switchLanguage();
}

void ConsoleApp::startDemoBox(ConsoleSeams& seams, Endpoint& endpoint) {
    demoBox_ = std::make_unique<SimServer>();
    // If the simulated box cannot listen, the endpoint from the options stays.
    if (demoBox_->listen())
        endpoint = {QStringLiteral("127.0.0.1"), QString::number(demoBox_->tcpPort())};
    // Only seams left empty are filled, so a demo never searches the real serial ports or HID
    // devices.
    if (!seams.serialPorts)
        seams.serialPorts = QStringList{};
    if (!seams.hid)
        seams.hid = std::make_unique<EmptyHidService>();
}

void ConsoleApp::openAudioInput(const AppOptions& options,
                                std::unique_ptr<audio::WaveInput> input) {
    audioInput_ = std::move(input);
    // Choice order: a supplied input, then the looping WAV file when a path is given, then the
    // platform input.
    if (!audioInput_ && !options.audioFile.isEmpty()) {
        auto file = audio::LoopedWaveInput::fromWavFile(options.audioFile.toStdString());
        // The console still runs; its spectrum switch then reports no input.
        if (!file->loadError().empty())
            qWarning("kdsp-console: cannot play %s: %s", qUtf8Printable(options.audioFile),
                     file->loadError().c_str());
        audioInput_ = std::move(file);
    }
    if (!audioInput_)
        audioInput_ = std::make_unique<audio::QtWaveInput>();
}

void ConsoleApp::makeLink(ConsoleSeams& seams) {
    // Without a supplied factory, LinkTimers drive the engine's ticks.
    LinkTimerFactory makeTimers = seams.linkTimers;
    if (!makeTimers)
        makeTimers = [](LinkTimerDriver::TickHandler onTick) {
            return std::make_unique<LinkTimers>(std::move(onTick));
        };
    std::vector<std::string> ports;
    // A list given in the seams, even an empty one, replaces the system's port names.
    for (const QString& port :
         seams.serialPorts ? *seams.serialPorts : QtSerialPort::availablePortNames())
        ports.push_back(port.toStdString());
    serialPorts_ = std::make_unique<SerialPortList>(std::move(ports));
    host_ = std::make_unique<ConsoleLinkHost>(*window_, *status_, *comms_, *prompter_,
                                              *serialPorts_, makeTimers);

    // These callbacks forward to engine_, which is assigned at the end of this method.
    serial_ = std::make_unique<QtSerialPort>([this](ByteView b) { engine_->serialReceived(b); });
    tcp_ = std::make_unique<QtClientSocket>([this](ByteView b) { engine_->tcpReceived(b); },
                                            [this] { engine_->tcpConnected(); });
    if (seams.hid) {
        hid_ = std::move(seams.hid);
    } else {
        // The platform HID service reports device changes itself; show() reads hidScansItself_ to
        // decide whether to start the first scan by hand.
        hid_ = std::make_unique<HidapiService>(EngineHidEvents(engine_));
        hidScansItself_ = true;
    }
    engine_ =
        std::make_unique<LinkEngine>(store_, *host_, host_->endpoints(), *serial_, *tcp_, *hid_);
}

void ConsoleApp::makeConsole() {
    // Through a daemon, the daemon takes the commits in the engine's place.
    CommitSink& transport = daemon_ ? static_cast<CommitSink&>(*daemon_) : engine_->commits();
    // Console and workflows commit through the recorder, which is built on the chosen transport
    // and history_.
    recorder_ = std::make_unique<CommitRecorder>(transport, history_);
    workflows_ = std::make_unique<Workflows>(*recorder_);
    console_ = std::make_unique<Console>(*window_, store_, *recorder_, *prompter_);
    host_->attach(*engine_, *console_);
    // List 0 names system modes and any other list hint modes; an index outside 0..ModesPerList-1
    // gives an empty string.
    console_->setModeNameSource([this](int list, int index) {
        const auto& names =
            list == 0 ? engine_->texts().systemModeNames : engine_->texts().hintModeNames;
        return index >= 0 && index < ModesPerList ? names[static_cast<std::size_t>(index)]
                                                  : std::string();
    });
}

void ConsoleApp::makeDaemonLink(const QString& url) {
    std::string error;
    std::optional<DaemonAddress> address = ParseDaemonAddress(url.toStdString(), error);
    // An address that does not parse leaves daemon_ null, so the app runs on its own engine; the
    // error text is not shown.
    if (!address)
        return;
    // The token is read from the KDSP_SERVE_TOKEN environment variable.
    address->token = qgetenv("KDSP_SERVE_TOKEN");
    daemon_ = std::make_unique<DaemonSession>(
        *address, store_, engine_->texts(), *host_, [this] { return console_->language(); },
        *prompter_);
}

void ConsoleApp::showEndpoint(const Endpoint& endpoint) {
    const WindowControls& controls = window_->controls();
    // An empty host leaves the settings fields as the window built them.
    if (!endpoint.host.isEmpty()) {
        controls.settings.host->setText(endpoint.host);
        controls.settings.port->setText(endpoint.port);
    }
}

void ConsoleApp::connectWindow() {
    const WindowControls& controls = window_->controls();
    // With a daemon, link and unlink start and stop the session; without one they go to the
    // workflows and the engine.
    QObject::connect(controls.tabs.link, &QPushButton::clicked, [this] {
        if (daemon_)
            daemon_->start();
        else
            workflows_->pressLink();
    });
    QObject::connect(controls.tabs.unlink, &QPushButton::clicked, [this] {
        if (daemon_)
            daemon_->stop();
        else
            engine_->pressUnlinkButton();
    });
    // Both closing slots run in the order connected: closeDown first, then the window placement is
    // saved.
    QObject::connect(window_.get(), &MainWindow::closing, [this] { closeDown(); });
    QObject::connect(console_.get(), &Console::languageChanged, [this](Language language) {
        // The dialog's copy of the link text follows its label.
        status_->setStatus(window_->controls().tabs.linkLabel->text(), status_->percent());
        followLanguage(language);
    });
    QObject::connect(window_.get(), &MainWindow::closing,
                     [this] { SavePlacement(*window_, *settings_); });
    // A sheet built later gets its tooltips here, because the whole-window call in followLanguage
    // ran before the sheet existed.
    QObject::connect(window_.get(), &MainWindow::sheetBuilt, [this](int sheet) {
        SetParameterTooltips(*window_->pageArea()->widget(sheet), console_->language());
    });
}

void ConsoleApp::takeUserSeams(ConsoleSeams& seams) {
    // Without supplied settings the app owns a QSettings; settings_ points to one or the other.
    if (seams.settings == nullptr) {
        ownSettings_ =
            std::make_unique<QSettings>(QStringLiteral("kdsp"), QStringLiteral("kdsp-console"));
        seams.settings = ownSettings_.get();
    }
    settings_ = seams.settings;
    ask_ = seams.unsavedAsker;
    // The default question is a message box over the window.
    if (!ask_)
        ask_ = [this](const UnsavedQuestion& q) { return AskInMessageBox(window_.get(), q); };
}

void ConsoleApp::followLanguage(Language language) {
    status_->setLanguage(language);
    messageBoxes_->setLanguage(language);
    qtTranslations_.follow(language);
    SetParameterTooltips(*window_, language);
    // desktopMenu_ and ringOut_ may not exist yet; ringOut() sets the language when it makes the
    // dialog.
    if (desktopMenu_)
        desktopMenu_->setLanguage(language);
    measure_->setLanguage(language);
    if (ringOut_)
        ringOut_->setLanguage(language);
}

void ConsoleApp::attachDesktop(const PresetFolders& folders, ConsoleSeams& seams) {
    PresetFileActions::Parts parts;
    parts.window = window_.get();
    parts.console = console_.get();
    parts.link = editorLink_.get();
    parts.prompter = prompter_;
    parts.settings = settings_;
    parts.folder = QString::fromStdString(Utf8FromPath(folders.wholeSetup));
    // The unsaved-changes question guards a load as it guards closing.
    parts.mayReplaceImage = [this] { return workflows_->mayReplaceImage(); };
    parts.choose = std::move(seams.chooseFile);
    presetFiles_ = std::make_unique<PresetFileActions>(std::move(parts));
    // A file opened or saved anywhere counts as one of the file panel's.
    FilePanel& panel = editors_->filePanel();
    QObject::connect(presetFiles_.get(), &PresetFileActions::loaded, &panel, &FilePanel::loaded);
    QObject::connect(presetFiles_.get(), &PresetFileActions::saved, &panel, &FilePanel::saved);
    // One saved into the preset folder joins the panel's list.
    QObject::connect(presetFiles_.get(), &PresetFileActions::saved, &panel,
                     [&panel] { panel.prepare(); });
    // The manual opens from the program's folder, in Chinese when the console shows Chinese.
    desktopMenu_ = std::make_unique<DesktopMenu>(*window_, *presetFiles_, [this] {
        OpenManual(window_.get(), QCoreApplication::applicationDirPath(),
                   console_->language() == Language::Chinese);
    });
}

void ConsoleApp::attachFitEq() {
    fitEq_ = std::make_unique<FitEqFlow>(
        FitEqFlow::Parts{window_.get(), console_.get(), workflows_.get(), &graph_->overlays()});
    // Needs desktopMenu_, so attachDesktop must run first.
    desktopMenu_->addTool({"拟合均衡…", "Fit EQ…"}, [this] { fitEq_->openFile(); });
    // A fit asked for from the measurement panel opens the fit flow on that measurement's
    // response, name, output and listening point.
    measure_->setFitAction([this](const FitRequest& request) {
        fitEq_->open(request.measurement.response, QtText(request.measurement.name), request.output,
                     request.measurement.heardThrough);
    });
}

void ConsoleApp::attachFeedback() {
    feedbackEdits_ =
        std::make_unique<ConsoleFeedbackEdits>(*console_, *workflows_, *engine_, *window_);
    desktopMenu_->addTool({"话筒啸叫抑制…", "Ring Out Microphones…"}, [this] { ringOut().open(); });
}

// Made when first opened: a dialog waiting in the window costs its share of
// the style sheet.
RingOutDialog& ConsoleApp::ringOut() {
    if (!ringOut_) {
        ringOut_ = std::make_unique<RingOutDialog>(window_.get(), *feedbackEdits_, *sound_);
        // followLanguage skips the dialog while it does not exist, so it takes the current
        // language here.
        ringOut_->setLanguage(console_->language());
    }
    return *ringOut_;
}

void ConsoleApp::attachWorkflows(const PresetFolders& folders, UnsavedAsker ask) {
    // The engine is handed over only without a daemon; with one, the workflows get nullptr.
    workflows_->attach({window_.get(), console_.get(), &editors_->filePanel(), folders,
                        [this](int mode) {
                            return engine_->texts().systemModeNames[static_cast<std::size_t>(mode)];
                        },
                        std::move(ask), daemon_ ? nullptr : engine_.get(), prompter_});
    // The host reports box events to the workflows; stored mode lists other than System are
    // ignored.
    host_->setWatchers({[this](Tag tag) { workflows_->boxReported(tag); },
                        [this](ModeList list) {
                            if (list == ModeList::System)
                                workflows_->systemModeStored();
                        },
                        [this] { workflows_->linkTicked(); },
                        [this](bool busy) { workflows_->linkBusy(busy); },
                        [this] { workflows_->transferArrived(); }});
}

void ConsoleApp::closeDown() {
    // closing_ makes this run once, whether it is reached from the window's closing signal or from
    // the destructor.
    if (closing_)
        return;
    closing_ = true;
    if (ringOut_ && ringOut_->run().running())
        ringOut_->run().stop();
    if (daemon_)
        daemon_->closeDown();
    engine_->windowClosing();
}

bool ConsoleApp::closedDown() const {
    // True only after closeDown, once the engine and any daemon session report that they are done.
    return closing_ && engine_->closedDown() && (!daemon_ || daemon_->closedDown());
}

QString ConsoleApp::closingReport() const {
    if (!closing_)
        return {};
    // The daemon's report is used when there is one. Example: stillSent 2, unsent 0, unconfirmed 1
    // and no cut upload give "closing: 2 change(s) still sent to the box; 1 change(s) sent but not
    // confirmed"; with no counts and no cut upload the result is empty.
    const ClosingReport& report = daemon_ ? daemon_->closingReport() : engine_->closingReport();
    QStringList parts;
    if (report.stillSent > 0)
        parts << QStringLiteral("%1 change(s) still sent to the box").arg(report.stillSent);
    if (report.unsent > 0)
        parts << QStringLiteral("%1 change(s) did not reach the box").arg(report.unsent);
    if (report.unconfirmed > 0)
        parts << QStringLiteral("%1 change(s) sent but not confirmed").arg(report.unconfirmed);
    if (report.uploadCut)
        parts << QStringLiteral("the upload was cut short: the box holds part of it");
    if (parts.isEmpty())
        return {};
    return QStringLiteral("closing: ") + parts.join(QStringLiteral("; "));
}

ConsoleApp::~ConsoleApp() {
    // A run still going puts the volume back; the engine signs off. Only
    // what the event loop sent before this (see closedDown()) reaches the box.
    closeDown();
    // The parts built on the console, engine and window go first.
    ringOut_.reset();
    desktopMenu_.reset();
    presetFiles_.reset();
    // The editors watch the window's edits and act on the engine; the
    // engine talks to its host and transports until it is gone.
    editors_.reset();
    daemon_.reset();
    // The host is detached before the engine it was attached to is destroyed.
    if (host_)
        host_->detach();
    engine_.reset();
    // The transports hand what arrives to the engine, and a sound input
    // closed below may run the event loop while it stops. The sign-off
    // leaves first.
    tcp_->flush();
    serial_->flush();
    tcp_.reset();
    serial_.reset();
}

void ConsoleApp::show() {
    // If no saved placement can be restored, the window is fitted to the screen.
    if (!RestorePlacement(*window_, *settings_))
        FitToScreen(*window_);
    window_->show();
    if (daemon_) {
        // Started from the event loop once the window shows; with a daemon nothing scans for HID,
        // so it returns here.
        QTimer::singleShot(0, daemon_.get(), [this] { daemon_->start(); });
        return;
    }
    // Without a HID service of the platform nothing scans by itself; the
    // first scan is what starts the search.
    if (!hidScansItself_)
        QTimer::singleShot(0, window_.get(), [this] { engine_->hidDevicesChanged(); });
}

} // namespace kdsp
