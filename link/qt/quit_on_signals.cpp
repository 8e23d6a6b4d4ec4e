/*
 * Routes SIGINT and SIGTERM into the Qt event loop: the handler writes one byte to a socket pair,
 * and a QSocketNotifier on the read end runs the handler on the owner's thread.
 */
#include "link/qt/quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kdsp {
namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    // A second signal ends the process at once, as if none were handled.
    std::signal(number, SIG_DFL);
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

} // namespace

void CallOnSignals(QObject& owner, std::function<void()> handler) {
    // The pair is made once per process and shared by every call; later calls add another notifier
    // on the same read end.
    if (signalPipe[0] < 0)
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [handler = std::move(handler)] {
        char byte = 0;
        const ssize_t taken = ::read(signalPipe[0], &byte, 1);
        (void)taken;
        handler();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

void QuitOnSignals(QCoreApplication& app) {
    CallOnSignals(app, &QCoreApplication::quit);
}

} // namespace kdsp
