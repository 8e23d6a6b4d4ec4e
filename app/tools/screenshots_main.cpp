// kdsp-screenshots DIR: runs the console against its demo box, waits for the
// download, then walks every page tab (and the effect and hint sub-tabs) in
// both languages and saves one PNG of the window per view into DIR.
// kdsp-screenshots DIR --screen NAME: the whole screen instead, with the
// window as a first start places it and then filling the screen, in both
// languages: NAME-zh-first-start.png, NAME-zh-full-screen.png, ...
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/dialogs/compare_dialog.h"
#include "app/feedback/ring_out_dialog.h"
#include "app/measure/measurements.h"
#include "app/tune/fit_dialog.h"
#include "app/tune/fit_eq_flow.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "audio/pcm_converter.h"
#include "audio/qt/looped_wave_input.h"
#include "chain/feedback_room.h"
#include "presets/preset_folders.h"
#include "sim/qt/sim_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <numbers>
#include <random>

namespace {

struct View {
    const char* tab;
    const char* subTab; // nullptr: the tab alone
};

const View Views[] = {
    {"viewSelectorMusic", nullptr},
    {"viewSelectorDynamicEq", nullptr},
    {"viewSelectorMic1", nullptr},
    {"viewSelectorMic2", nullptr},
    {"viewSelectorEffect", "effectSelectorEchoA"},
    {"viewSelectorEffect", "effectSelectorEchoB"},
    {"viewSelectorEffect", "effectSelectorReverb"},
    {"viewSelectorMain", nullptr},
    {"viewSelectorSurround", nullptr},
    {"viewSelectorCenter", nullptr},
    {"viewSelectorSub", nullptr},
    {"viewSelectorHint", "hintSelectorMusic"},
    {"viewSelectorHint", "hintSelectorMic1"},
    {"viewSelectorHint", "hintSelectorMic2"},
    {"viewSelectorHint", "hintSelectorSystem"},
    {"viewSelectorRecord", nullptr},
    {"viewSelectorAux", nullptr},
    {"viewSelectorStartVolume", nullptr},
};

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool click(kdsp::MainWindow& window, const char* name) {
    auto* button = window.control<QAbstractButton>(name);
    if (!button)
        return false;
    button->click();
    settle(150);
    return true;
}

// A second of something like music for the spectrum: a few tones from
// bass to treble over a little noise.
std::vector<std::uint8_t> DemoSound() {
    const struct {
        double hz;
        double level;
    } tones[] = {{82, 0.22}, {165, 0.16}, {440, 0.12}, {1000, 0.08}, {2500, 0.05}, {6000, 0.03}};
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> hiss(-0.02, 0.02);
    std::vector<std::uint8_t> samples(48000);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        double v = hiss(noise);
        for (const auto& tone : tones)
            v += tone.level *
                 std::sin(2 * std::numbers::pi * tone.hz * static_cast<double>(n) / 48000);
        samples[n] = kdsp::audio::ToUnsigned8(v);
    }
    return samples;
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The music page's graph at work: a crossover set, band 5 dragged up and
// to the right, the spectrum of the demo sound underneath.
bool GraphAtWork(kdsp::MainWindow& window, const QDir& dir) {
    if (!click(window, "viewSelectorMusic"))
        return false;
    const struct {
        const char* box;
        int type;
        const char* bar;
        int position;
    } crossovers[] = {{"music.hpf.type", 2, "music.hpf.freq", 70},
                      {"music.lpf.type", 2, "music.lpf.freq", 300}};
    for (const auto& crossover : crossovers) {
        auto* box = window.control<kdsp::ComboBox>(crossover.box);
        auto* bar = window.control<kdsp::TrackBar>(crossover.bar);
        if (box == nullptr || bar == nullptr)
            return false;
        box->setCurrentIndex(crossover.type);
        emit box->activated(crossover.type);
        bar->setPosition(crossover.position);
        settle(50);
    }
    QWidget* band = window.control<QWidget>("bandMarker5");
    if (band == nullptr || !click(window, "spectrumSwitch"))
        return false;
    const QPoint grip(7, 7);
    mouse(band, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(band, QEvent::MouseMove, grip + QPoint(40, -40), Qt::NoButton);
    mouse(band, QEvent::MouseButtonRelease, grip, Qt::LeftButton);
    settle(1500);
    return window.grab().save(dir.filePath("graph-at-work.png")) &&
           window.control<QWidget>("graphFrame")
               ->grab()
               .save(dir.filePath("graph-at-work-detail.png"));
}

// The editors in use: a band chosen on the music page, the end of the
// microphone strip, the volume markers, the Main output
// greyed in automatic mode, and the unlock panel of a box that locks the
// console on the next link.
bool EditorsAtWork(kdsp::ConsoleApp& console, const QDir& dir) {
    kdsp::MainWindow& window = console.window();
    if (!click(window, "viewSelectorMusic"))
        return false;
    auto* gain = window.control<QWidget>("music.eq.4.gain");
    if (gain == nullptr)
        return false;
    mouse(gain, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(gain, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    settle(300);
    if (!window.grab().save(dir.filePath("band-highlighted.png")))
        return false;

    // The microphone strip at its far end: band 20 whole, "20200Hz" too.
    if (!click(window, "viewSelectorMic1"))
        return false;
    auto* pan = window.control<QScrollBar>("micBandPan");
    if (pan == nullptr)
        return false;
    pan->setValue(pan->maximum());
    settle(300);
    if (!window.grab().save(dir.filePath("mic-strip-end.png")))
        return false;

    // The music volume's markers over the positions they mark: start 30,
    // maximum 84, the current volume's bar between them.
    auto* start = window.control<kdsp::TrackBar>("system.volume.start.music");
    auto* maximum = window.control<kdsp::TrackBar>("system.volume.max.music");
    auto* settings = window.control<QWidget>("mainSettingsSheet");
    if (start == nullptr || maximum == nullptr || settings == nullptr)
        return false;
    maximum->setPosition(84);
    start->setPosition(30);
    settle(300);
    if (!settings->grab().save(dir.filePath("volume-markers.png")))
        return false;

    if (!click(window, "viewSelectorMain") || !click(window, "outputModeAuto"))
        return false;
    settle(300);
    const bool greyed = window.grab().save(dir.filePath("output-automatic.png"));
    if (!click(window, "outputModeManual") || !greyed)
        return false;

    // The lock is the box's: switched on, it asks on the next link.
    if (!click(window, "keyLockOn") || !click(window, "disconnectButton") ||
        !click(window, "connectButton"))
        return false;
    QElapsedTimer clock;
    clock.start();
    auto* panel = window.control<QWidget>("unlockPanel");
    while (!(console.engine().online() && panel->isVisible()) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle(300);
    return panel->isVisible() && window.grab().save(dir.filePath("unlock-panel.png"));
}

// The Main page in measurement mode, in English, with a shipped room loaded
// as a measurement, its prediction through the Main output's high-pass and
// that output's true response; the panel closed again afterwards.
bool MeasurementOnGraph(kdsp::ConsoleApp& console, const QDir& dir) {
    kdsp::MainWindow& window = console.window();
    if (!click(window, "viewSelectorMain") || !click(window, "spectrumSwitch"))
        return false; // the spectrum off: the curves alone
    for (const char* room : {"sim/rooms/small_ktv_room.txt"}) {
        QFile file(QString::fromLatin1(room));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        std::string error;
        auto measurement = kdsp::ParseMeasurement(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
            QFileInfo(file).completeBaseName().toStdString(), error);
        if (!measurement)
            return false;
        console.measurePanel().add(std::move(*measurement));
    }
    console.measurePanel().setOpen(true);
    for (const char* option : {"MeasurePredicted", "MeasureTrueResponse"})
        if (!click(window, option))
            return false;
    click(window, "languageButton"); // English
    settle(800);
    const bool saved = window.grab().save(dir.filePath("measurement-on-graph.png")) &&
                       window.control<QWidget>("graphFrame")
                           ->grab()
                           .save(dir.filePath("measurement-on-graph-detail.png"));
    click(window, "languageButton");
    for (const char* option : {"MeasurePredicted", "MeasureTrueResponse"})
        click(window, option);
    console.measurePanel().setOpen(false);
    return saved;
}

// Fit EQ, in English, proposing a house curve for Main left from a saved measurement of
// the small karaoke room: the predicted curve and the target on the graph
// of the Main page, and the dialog with the bands, before anything is sent;
// then applied, compare with the image before the fit, which is put back.
bool FitAtWork(kdsp::ConsoleApp& console, const QDir& dir) {
    kdsp::MainWindow& window = console.window();
    if (!click(window, "viewSelectorMain") || !click(window, "languageButton"))
        return false;
    kdsp::FitEqFlow& fit = console.fitEq();
    fit.setFileChooser(
        [](const QString&) { return QStringLiteral("sim/rooms/small_ktv_room.txt"); });
    fit.openFile();
    kdsp::FitDialog& dialog = fit.dialog();
    for (const auto& [name, index] : {std::pair{"FitTarget", 1}, std::pair{"FitBands", 1}}) {
        auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
        if (box == nullptr)
            return false;
        box->setCurrentIndex(index);
    }
    QElapsedTimer clock;
    clock.start();
    while ((fit.fitting() || !fit.plan()) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!fit.plan())
        return false;
    dialog.move(window.geometry().right() - dialog.width(), window.geometry().top() + 60);
    settle(800);
    bool saved = window.grab().save(dir.filePath("fit-proposed.png")) &&
                 dialog.grab().save(dir.filePath("fit-dialog.png"));
    auto* apply = dialog.findChild<QAbstractButton*>("FitApply");
    if (apply == nullptr)
        return false;
    apply->click();
    settle(300);
    // Compare on the image before the fit, then the way back to it.
    console.workflows().openCompare();
    kdsp::CompareDialog& compare = *console.workflows().compareDialog();
    settle(500);
    saved = saved && compare.grab().save(dir.filePath("fit-compare.png"));
    compare.restore();
    compare.close();
    click(window, "languageButton"); // back to Chinese
    return saved;
}

// Ringing out microphone 1 in a room that howls at three frequencies: the
// dialog after the run, in Chinese and in English.
bool RingOutAtWork(kdsp::ConsoleApp& console, const QDir& dir) {
    kdsp::RingOutDialog& dialog = console.ringOut();
    dialog.open();
    auto* start = dialog.findChild<QAbstractButton*>("RingOutStart");
    if (start == nullptr)
        return false;
    start->click();
    QElapsedTimer clock;
    clock.start();
    while (dialog.run().running() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle(300);
    if (dialog.run().running() || dialog.run().cuts().empty() ||
        !dialog.grab().save(dir.filePath("ring-out-zh.png")))
        return false;
    dialog.setLanguage(kdsp::Language::English);
    settle(300);
    const bool saved = dialog.grab().save(dir.filePath("ring-out-en.png"));
    dialog.close();
    return saved;
}

// Every view in Chinese, then in English; the number saved, or -1 after
// telling `err` what failed.
int SaveEveryView(kdsp::MainWindow& window, const QDir& dir, QTextStream& err) {
    int saved = 0;
    for (const char* language : {"zh", "en"}) {
        for (std::size_t i = 0; i < std::size(Views); ++i) {
            const View& view = Views[i];
            if (!click(window, view.tab) || (view.subTab && !click(window, view.subTab))) {
                err << "kdsp-screenshots: no control " << view.tab << '\n';
                return -1;
            }
            const QString name = QString("%1-%2-%3%4.png")
                                     .arg(language)
                                     .arg(i + 1, 2, 10, QChar('0'))
                                     .arg(view.tab)
                                     .arg(view.subTab ? QString("-") + view.subTab : QString());
            if (!window.grab().save(dir.filePath(name))) {
                err << "kdsp-screenshots: cannot write " << dir.filePath(name) << '\n';
                return -1;
            }
            ++saved;
        }
        click(window, "languageButton"); // the other language
    }
    return saved;
}

bool SaveScreen(const QWidget& window, const QString& file) {
    return window.screen()->grabWindow(0).save(file);
}

// The screen with the window as a first start places it, then with the
// window filling the screen's work area, in each language.
int SaveScreens(kdsp::MainWindow& window, const QDir& dir, const QString& screen) {
    int saved = 0;
    const QRect first = window.geometry();
    for (const char* language : {"zh", "en"}) {
        const QString stem = dir.filePath(screen + "-" + language);
        window.setGeometry(first);
        settle(500);
        if (!SaveScreen(window, stem + "-first-start.png"))
            return -1;
        window.setGeometry(window.screen()->availableGeometry());
        settle(800);
        if (!SaveScreen(window, stem + "-full-screen.png"))
            return -1;
        saved += 2;
        click(window, "languageButton"); // the other language
    }
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const bool screens = argc == 4 && QLatin1String(argv[2]) == QLatin1String("--screen");
    if (argc != 2 && !screens) {
        err << "usage: kdsp-screenshots DIR [--screen NAME]\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        err << "kdsp-screenshots: cannot create " << dir.path() << '\n';
        return 1;
    }

    kdsp::AppOptions options;
    options.demo = true;
    kdsp::ConsoleSeams seams;
    // Preset folders of a throw-away run.
    QTemporaryDir presets;
    seams.presetBase = kdsp::PathFromUtf8(presets.path().toStdString());
    // Every run starts as a first start: no place remembered.
    QSettings settings(presets.filePath("settings.ini"), QSettings::IniFormat);
    seams.settings = &settings;
    seams.audioInput = std::make_unique<kdsp::audio::LoopedWaveInput>(DemoSound());
    // A microphone in a room that howls at three frequencies as the volume
    // rises, hearing the demo box.
    kdsp::ConsoleApp* demo = nullptr;
    kdsp::chain::FeedbackRoom room(
        [&demo]() -> const kdsp::ParameterStore& { return demo->demoBox()->box().store(); },
        {{1125.0, 20.0}, {2250.0, 17.0}, {3562.5, 15.0}}, 4.0);
    seams.sound = std::make_unique<kdsp::chain::FeedbackRoomSoundIo>(room);
    kdsp::ConsoleApp console(options, std::move(seams));
    demo = &console;
    console.show();
    QElapsedTimer clock;
    clock.start();
    while (!console.engine().online() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!console.engine().online()) {
        err << "kdsp-screenshots: the demo box was not reached\n";
        return 1;
    }
    settle(500);

    if (screens) {
        const int saved = SaveScreens(console.window(), dir, QString::fromLocal8Bit(argv[3]));
        if (saved < 0) {
            err << "kdsp-screenshots: cannot write into " << dir.path() << '\n';
            return 1;
        }
        QTextStream(stdout) << saved << " screenshots in " << dir.path() << '\n';
        return 0;
    }
    int saved = SaveEveryView(console.window(), dir, err);
    if (saved < 0)
        return 1;
    if (!GraphAtWork(console.window(), dir)) {
        err << "kdsp-screenshots: cannot show the graph at work\n";
        return 1;
    }
    saved += 2;
    if (!MeasurementOnGraph(console, dir)) {
        err << "kdsp-screenshots: cannot show a measurement on the graph (run from the source "
               "folder, which holds sim/rooms)\n";
        return 1;
    }
    saved += 2;
    if (!FitAtWork(console, dir)) {
        err << "kdsp-screenshots: cannot show a fit\n";
        return 1;
    }
    saved += 3;
    // Before the editors: they leave the console locked.
    if (!RingOutAtWork(console, dir)) {
        err << "kdsp-screenshots: cannot ring out the microphones\n";
        return 1;
    }
    saved += 2;
    if (!EditorsAtWork(console, dir)) {
        err << "kdsp-screenshots: cannot show the editors at work\n";
        return 1;
    }
    saved += 5;
    QTextStream(stdout) << saved << " screenshots in " << dir.path() << '\n';
    return 0;
}
