#include "app/app_options.h"

#include "link/host_port.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace kdsp {

std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Control console of a karaoke digital signal processor. Without options it searches "
        "for the box over USB, each serial port, then TCP.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {"demo", "Run against a simulated box on a free loopback port."},
        {"tcp", "Preset the box's TCP endpoint.", "host:port"},
        {"lang", "Start language: zh (default) or en.", "zh|en"},
        {"audio-file", "Loop a WAV file as the sound input of the spectrum.", "FILE.wav"},
        {"screenshot",
         "Show the window once (with --demo: once the box is downloaded), save it as PNG "
         "and exit.",
         "FILE.png"},
    });
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument '" + parser.positionalArguments().first() + "'";
        return std::nullopt;
    }
    AppOptions options;
    if (parser.isSet("help") || parser.isSet("version")) {
        options.infoText = parser.isSet("help")
                               ? parser.helpText()
                               : "kdsp-console " + QCoreApplication::applicationVersion() + '\n';
        return options;
    }
    options.demo = parser.isSet("demo");
    options.screenshotFile = parser.value("screenshot");
    options.audioFile = parser.value("audio-file");
    if (parser.isSet("tcp")) {
        const auto endpoint = ParseHostPort(parser.value("tcp").toStdString());
        if (!endpoint || endpoint->port < 1) {
            error = "--tcp needs HOST:PORT with a port 1..65535";
            return std::nullopt;
        }
        options.tcpHost = QString::fromStdString(endpoint->host);
        options.tcpPort = QString::number(endpoint->port);
    }
    if (parser.isSet("lang")) {
        const QString lang = parser.value("lang");
        if (lang != "zh" && lang != "en") {
            error = "--lang takes zh or en";
            return std::nullopt;
        }
        options.language = lang == "zh" ? Language::Chinese : Language::English;
    }
    return options;
}

} // namespace kdsp
