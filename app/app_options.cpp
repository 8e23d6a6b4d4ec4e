/*
 * Turns the console's command line into AppOptions, or into a one-line error. ProgramOptions
 * shares the parser: it parses, supplies help or version text and reads the TCP endpoint, and this
 * function adds the console's own options. The steps run in order: parse, stop early on help or
 * version, read the plain flags, then check the endpoint, the daemon address and the language,
 * returning at the first failure.
 */
#include "app/app_options.h"

#include "link/qt/daemon_address.h"
#include "link/qt/program_options.h"

#include <QCommandLineParser>

namespace kdsp {

std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Control console of a karaoke digital signal processor. Without options it searches "
        "for the box over USB, each serial port, then TCP.");
    ProgramOptions program("kdsp-console", parser);
    parser.addOptions({
        {"demo", "Run against a simulated box on a free loopback port."},
        {"tcp", "Preset the box's TCP endpoint.", "host:port"},
        {"daemon",
         "Work through a kdsp-serve daemon (its first box unless BOX is named) instead of "
         "linking to the box; KDSP_SERVE_TOKEN is its token.",
         "http://HOST:PORT[/BOX]"},
        {"lang", "Start language: zh (default) or en.", "zh|en"},
        {"audio-file", "Loop a WAV file as the sound input of the spectrum.", "FILE.wav"},
        {"screenshot",
         "Show the window once (with --demo: once the box is downloaded), save it as PNG "
         "and exit.",
         "FILE.png"},
    });
    if (!program.parse(arguments)) {
        error = program.error();
        return std::nullopt;
    }
    AppOptions options;
    options.infoText = program.infoText();
    // When help or version text is present, only infoText is filled in and nothing else is
    // checked, so a bad --lang given with --help still prints the help.
    if (!options.infoText.isEmpty())
        return options;
    options.demo = parser.isSet("demo");
    options.screenshotFile = parser.value("screenshot");
    options.audioFile = parser.value("audio-file");
    // With no endpoint, tcpHost and tcpPort stay empty. That is an error only when the program
    // options report a failure.
    if (const auto endpoint = program.tcpEndpoint(1)) {
        options.tcpHost = QString::fromStdString(endpoint->host);
        options.tcpPort = QString::number(endpoint->port);
    } else if (program.failed()) {
        error = program.error();
        return std::nullopt;
    }
    if (parser.isSet("daemon")) {
        std::string why;
        // The address is only checked here; the raw text of the option is what is kept.
        if (!ParseDaemonAddress(parser.value("daemon").toStdString(), why)) {
            error = QString::fromStdString(why);
            return std::nullopt;
        }
        options.daemon = parser.value("daemon");
    }
    if (parser.isSet("lang")) {
        const QString lang = parser.value("lang");
        if (lang != "zh" && lang != "en") {
            error = "--lang takes zh or en";
            return std::nullopt;
        }
        // Only zh or en get this far, so anything but zh is English; without --lang the default,
        // Chinese, stays.
        options.language = lang == "zh" ? Language::Chinese : Language::English;
    }
    return options;
}

} // namespace kdsp
