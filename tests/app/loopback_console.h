#pragma once

// A real console, on Qt's own timers, reaching a box on loopback: over TCP
// to a simulated box or a peer of the test's, or through a kdsp-serve
// daemon. It searches no serial port or USB device, keeps its files and
// settings in a folder of its own, and answers the question on closing with
// unsaved settings by discarding them.

#include "app/console_app.h"
#include "editor_rig.h"
#include "link/empty_hid_service.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace kdsp::test {

// The console linked over TCP to `host`:`port`.
inline AppOptions TcpConsoleOptions(const QString& host, int port) {
    AppOptions options;
    options.tcpHost = host;
    options.tcpPort = QString::number(port);
    return options;
}
// The same for an endpoint written "HOST:PORT".
inline AppOptions TcpConsoleOptions(const QString& endpoint) {
    return TcpConsoleOptions(endpoint.section(':', 0, 0), endpoint.section(':', 1).toUShort());
}
// The console working through the daemon listening on `port`.
inline AppOptions DaemonConsoleOptions(quint16 port) {
    AppOptions options;
    options.daemon = QString("http://127.0.0.1:%1").arg(port);
    return options;
}

struct LoopbackConsole {
    // `more` adds seams of the test's own (a sound input, ...). The window
    // is shown: the first device scan starts the search.
    explicit LoopbackConsole(const AppOptions& options,
                             const std::function<void(ConsoleSeams&)>& more = {})
        : app(options, seams(more)) {
        app.show();
    }

    ScriptedPrompter prompter;
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    ConsoleApp app; // last: it uses the members above

private:
    ConsoleSeams seams(const std::function<void(ConsoleSeams&)>& more) {
        ConsoleSeams seams;
        seams.prompter = &prompter;
        seams.presetBase = PathFromUtf8(folder.path().toStdString());
        seams.settings = &settings;
        seams.serialPorts = QStringList{};
        seams.hid = std::make_unique<EmptyHidService>();
        seams.unsavedAsker = [](const UnsavedQuestion&) { return UnsavedAnswer::Discard; };
        if (more)
            more(seams);
        return seams;
    }
};

} // namespace kdsp::test
