#pragma once

#include "link/host_port.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace kdsp {

// The command line of a program that reaches or serves the box: `parser`
// holds the program's description and its own options; --help and
// --version are added here, and no argument may stand outside an option.
class ProgramOptions {
public:
    ProgramOptions(QString program, QCommandLineParser& parser);

    // Parses `arguments` (program name first). False on a mistake, with
    // error() saying what is wrong in one line. The version printed is
    // QCoreApplication::applicationVersion().
    bool parse(const QStringList& arguments);
    // The text --help or --version asks for, to print instead of running;
    // empty when neither was given.
    QString infoText() const;
    // --tcp HOST:PORT, with a port from `lowestPort` to 65535; nothing when
    // the option is absent or wrong (then error() says why).
    std::optional<HostPort> tcpEndpoint(int lowestPort);

    const QString& error() const { return error_; }
    bool failed() const { return !error_.isEmpty(); }

private:
    QString program_;
    QCommandLineParser& parser_;
    QString error_;
};

} // namespace kdsp
