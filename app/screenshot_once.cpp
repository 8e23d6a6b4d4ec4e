/*
 * Polls the engine every 50 ms from a timer owned by the window. Once the link is up, or no wait
 * was asked for, or a minute has passed, it stops polling. It then waits briefly, saves the window
 * as a PNG and exits the event loop. The shared clock outlives each timeout call, and the online
 * state is read again at save time.
 */
#include "app/screenshot_once.h"

#include "app/console_app.h"
#include "app/window/main_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <memory>

namespace kdsp {

namespace {

constexpr int PollMs = 50;
constexpr qint64 PatienceMs = 60000;
// Lets the pages finish painting the values that just arrived.
constexpr int SettleMs = 500;

void saveAndQuit(ConsoleApp& console, const QString& file, bool online) {
    QTextStream err(stderr);
    if (!online) {
        err << "kdsp-console: the box was not reached; " << file << " not written\n";
        QCoreApplication::exit(1);
        return;
    }
    if (!console.window().grab().save(file, "PNG")) {
        err << "kdsp-console: cannot write " << file << '\n';
        QCoreApplication::exit(1);
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace

void ScreenshotOnce(ConsoleApp& console, const QString& file, bool waitForLink) {
    auto* poll = new QTimer(&console.window());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [&console, file, waitForLink, poll, clock] {
        const bool online = console.engine().online();
        if (waitForLink && !online && clock->elapsed() < PatienceMs)
            return;
        poll->stop();
        // The half-second settle applies only when waiting for the link. Otherwise the save runs
        // on the next event-loop turn and is treated as online.
        QTimer::singleShot(waitForLink ? SettleMs : 0, poll, [&console, file, waitForLink] {
            saveAndQuit(console, file, !waitForLink || console.engine().online());
        });
    });
    poll->start(PollMs);
}

} // namespace kdsp
