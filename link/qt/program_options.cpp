/*
 * Wraps a borrowed QCommandLineParser. parse stores either the parser's error text or a stray
 * positional argument in error_, and infoText and tcpEndpoint read the options afterwards, so
 * parse must come first.
 */
#include "link/qt/program_options.h"

#include <QCoreApplication>

namespace kdsp {

ProgramOptions::ProgramOptions(QString program, QCommandLineParser& parser)
    : program_(std::move(program)), parser_(parser) {
    parser_.addHelpOption();
    parser_.addVersionOption();
}

bool ProgramOptions::parse(const QStringList& arguments) {
    if (!parser_.parse(arguments)) {
        error_ = parser_.errorText();
        return false;
    }
    // Positional words are refused, and only the first of them is named.
    if (!parser_.positionalArguments().isEmpty()) {
        error_ = "unexpected argument '" + parser_.positionalArguments().first() + "'";
        return false;
    }
    return true;
}

QString ProgramOptions::infoText() const {
    if (parser_.isSet("help"))
        return parser_.helpText();
    if (parser_.isSet("version"))
        return program_ + ' ' + QCoreApplication::applicationVersion() + '\n';
    return {};
}

std::optional<HostPort> ProgramOptions::tcpEndpoint(int lowestPort) {
    if (!parser_.isSet("tcp"))
        return std::nullopt;
    const auto endpoint = ParseHostPort(parser_.value("tcp").toStdString());
    // A port below lowestPort is refused like a malformed value: with lowestPort 1024, "host:80"
    // sets error_ and returns nothing.
    if (!endpoint || endpoint->port < lowestPort) {
        error_ = "--tcp needs HOST:PORT with a port " + QString::number(lowestPort) + "..65535";
        return std::nullopt;
    }
    return endpoint;
}

} // namespace kdsp
