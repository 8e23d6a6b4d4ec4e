// kdsp-console: the control console of the karaoke processor.
#include "app/app_options.h"
#include "app/console_app.h"
#include "app/display_check.h"
#include "app/screenshot_once.h"
#include "app/window/pictures.h"
#include "kdsp/version.h"
#include "link/qt/quit_on_signals.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList raw = argumentsOf(argc, argv);
    const bool infoOnly = kdsp::AsksForHelpOrVersion(raw);
    const QString missing =
        kdsp::MissingDisplay(raw, [](const char* name) { return qgetenv(name); });
    if (!infoOnly && !missing.isEmpty()) {
        QTextStream(stderr) << "kdsp-console: " << missing << '\n';
        return 1;
    }
    // Help and version open no window, so they work without a display.
    std::unique_ptr<QCoreApplication> app;
    if (infoOnly)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName("KaraoKe Digital Signal Processor");
    QCoreApplication::setApplicationVersion(kdsp::VersionText);
    // The launcher's entry: the desktop shows its icon and name for the
    // window and groups the window under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kdsp.Console"));

    QString error;
    const auto options = kdsp::ParseAppOptions(app->arguments(), error);
    if (!options) {
        QTextStream(stderr) << "kdsp-console: " << error << '\n';
        return 2;
    }
    if (!options->infoText.isEmpty()) {
        QTextStream(stdout) << options->infoText;
        return 0;
    }
    // Dialogs and message boxes show the console's icon too.
    QApplication::setWindowIcon(kdsp::pictures::AppIcon());
    kdsp::ConsoleApp console(*options);
    console.show();
    if (!options->screenshotFile.isEmpty())
        kdsp::ScreenshotOnce(console, options->screenshotFile, options->demo);
    // Told to end from outside, the console quits as if its window closed,
    // without asking about unsaved settings.
    kdsp::QuitOnSignals(*app);
    const int status = QCoreApplication::exec();
    // The link sends what it still owes the box; its own waits bound this.
    console.closeDown();
    while (!console.closedDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (const QString report = console.closingReport(); !report.isEmpty())
        QTextStream(stderr) << "kdsp-console: " << report << '\n';
    return status;
}
