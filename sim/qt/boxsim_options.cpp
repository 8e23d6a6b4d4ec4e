/*
 * Turns kdsp-boxsim's command line into BoxSimOptions. The options are declared on a
 * QCommandLineParser and ProgramOptions parses them, supplying the help or version text and the
 * --tcp endpoint. The groups are then checked in order: loopback host, plain flags and files,
 * whole-number counts, the fault window, audio, then the port range. The first mistake stops
 * parsing with a one-line error, and the defaults in BoxSimOptions stand for anything not given.
 */
#include "sim/qt/boxsim_options.h"

#include "chain/chain_settings.h"
#include "link/host_port.h"
#include "link/qt/program_options.h"

#include <QCommandLineParser>

namespace kdsp {

namespace {

// An unset option leaves value at its default. A set one must parse as an unsigned whole number
// above 0, so "--drop-every 0" and "--boxes x" are both errors.
bool count(const QCommandLineParser& parser, const QString& name, std::size_t& value,
           QString& error) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const qulonglong n = parser.value(name).toULongLong(&ok);
    if (!ok || n == 0) {
        error = "--" + name + " needs a whole number above 0";
        return false;
    }
    value = static_cast<std::size_t>(n);
    return true;
}

bool isLoopback(const QString& host) {
    if (host == "localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool parseAudio(const QCommandLineParser& parser, BoxSimOptions& options, QString& error) {
    options.audio = parser.isSet("audio");
    for (const char* name : {"audio-in", "audio-out", "audio-output", "room", "room-delay-ms",
                             "feedback", "feedback-mic"}) {
        // Every sound option needs --audio. This is checked before any of their values are read.
        if (parser.isSet(name) && !options.audio) {
            error = QString("--%1 needs --audio").arg(name);
            return false;
        }
    }
    options.audioIn = parser.value("audio-in");
    options.audioOut = parser.value("audio-out");
    if (parser.isSet("audio-output")) {
        options.audioOutput = parser.value("audio-output");
        // The name must map to outputs of the chain, as AudioOutputChannels decides.
        if (AudioOutputChannels(options.audioOutput).empty()) {
            error = "--audio-output: no output '" + options.audioOutput + "'";
            return false;
        }
    }
    options.roomFile = parser.value("room");
    if (parser.isSet("room-delay-ms")) {
        bool ok = false;
        options.roomDelayMs = parser.value("room-delay-ms").toDouble(&ok);
        // Written as a negated range so that a NaN fails too.
        if (!ok || !(options.roomDelayMs >= 0.0 && options.roomDelayMs <= 1000.0)) {
            error = "--room-delay-ms needs a number of milliseconds 0..1000";
            return false;
        }
    }
    options.feedbackIn = parser.value("feedback");
    if (parser.isSet("feedback-mic")) {
        const QString mic = parser.value("feedback-mic");
        // Only the exact texts "1" and "2" pass; "01" does not.
        if (mic != "1" && mic != "2") {
            error = "--feedback-mic needs 1 or 2";
            return false;
        }
        // A microphone choice without a device to hear is rejected.
        if (options.feedbackIn.isEmpty()) {
            error = "--feedback-mic needs --feedback";
            return false;
        }
        options.feedbackMic = mic.toInt();
    }
    return true;
}

} // namespace

// A stereo pair wins over a single output. "main" gives main.left and main.right when both exist,
// "center" gives center on both channels, and an unknown name gives an empty list.
QStringList AudioOutputChannels(const QString& name) {
    QStringList known;
    for (const std::string& output : chain::OutputNames())
        known << QString::fromStdString(output);
    if (known.contains(name + ".left") && known.contains(name + ".right"))
        return {name + ".left", name + ".right"};
    if (known.contains(name))
        return {name, name};
    return {};
}

std::optional<BoxSimOptions> ParseBoxSimOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription("A simulated karaoke processor on loopback TCP and, with "
                                     "--pty, a pseudo-terminal. Runs until SIGINT or SIGTERM.");
    ProgramOptions program("kdsp-boxsim", parser);
    parser.addOptions({
        {"tcp", "Serve TCP on HOST:PORT (default 127.0.0.1:8899; port 0 picks a free one).",
         "host:port"},
        {"allow-remote", "Allow a --tcp host that is not loopback."},
        {"pty", "Also serve on a pseudo-terminal and print its path."},
        {"log", "Append one line per received frame to FILE.", "file"},
        {"state", "Load the box's memory from FILE and save it there on exit.", "file"},
        {"drop-every", "Drop every N-th reply.", "n"},
        {"corrupt-every", "Corrupt the checksum of every N-th reply.", "n"},
        {"cut-every", "Cut every N-th reply two bytes short.", "n"},
        {"split", "Send replies a byte at a time (serial and TCP)."},
        {"coalesce", "Send all pending replies as one write (serial and TCP)."},
        {"silent-after", "Stop answering after N received frames.", "n"},
        {"delay-ms", "Hold every reply N milliseconds.", "n"},
        {"duplicate-every", "Send every N-th reply twice.", "n"},
        {"wrong-page-every", "Label every N-th page reply as the page before.", "n"},
        {"drop-request-every", "Lose every N-th request from the console unread.", "n"},
        {"faults-from", "The every-N-th reply faults start at reply N (the first is 1).", "n"},
        {"faults-until", "The every-N-th reply faults end after reply N.", "n"},
        {"boxes", "Serve N boxes on consecutive ports, each with its own state.", "n"},
        {"audio", "Play the music from a sound-server input through the box's processing to an "
                  "output, following every write the box receives."},
        {"audio-in",
         "With --audio: take the music from DEVICE (its name or description; "
         "default: the default input).",
         "device"},
        {"audio-out", "With --audio: play to DEVICE (default: the default output).", "device"},
        {"audio-output",
         "With --audio: play main (the default), surround or record as left "
         "and right, or one of center, sub, main.left, ... on both.",
         "name"},
        {"room",
         "With --audio: place the room whose response FILE holds (lines of Hz dB "
         "[degrees]) after the output.",
         "file"},
        {"room-delay-ms", "The room's delay from speaker to listener (default 5).", "ms"},
        {"feedback",
         "With --audio: microphone 1 hears DEVICE, a sound-server input; the room's monitor "
         "closes the loop from the box's output back into its microphone.",
         "device"},
        {"feedback-mic", "With --feedback: the microphone that hears it, 1 (the default) or 2.",
         "n"},
    });
    if (!program.parse(arguments)) {
        error = program.error();
        return std::nullopt;
    }

    BoxSimOptions options;
    options.infoText = program.infoText();
    // --help or --version returns at once, before any other option is checked.
    if (!options.infoText.isEmpty())
        return options;
    if (const auto endpoint = program.tcpEndpoint(0)) {
        options.host = QString::fromStdString(endpoint->host);
        options.port = static_cast<quint16>(endpoint->port);
    } else if (program.failed()) {
        error = program.error();
        return std::nullopt;
    }
    options.allowRemote = parser.isSet("allow-remote");
    // The default host is loopback, so this refuses only an explicit remote --tcp host without
    // --allow-remote.
    if (!options.allowRemote && !isLoopback(options.host)) {
        error = "refusing to serve on " + options.host + ": not loopback (use --allow-remote)";
        return std::nullopt;
    }
    options.pty = parser.isSet("pty");
    options.logFile = parser.value("log");
    options.stateFile = parser.value("state");
    options.split = parser.isSet("split");
    options.coalesce = parser.isSet("coalesce");
    // Evaluation stops at the first bad count, whose message count has already put in error.
    if (!count(parser, "drop-every", options.dropEvery, error) ||
        !count(parser, "corrupt-every", options.corruptEvery, error) ||
        !count(parser, "cut-every", options.cutEvery, error) ||
        !count(parser, "silent-after", options.silentAfter, error) ||
        !count(parser, "delay-ms", options.delayMs, error) ||
        !count(parser, "duplicate-every", options.duplicateEvery, error) ||
        !count(parser, "wrong-page-every", options.wrongPageEvery, error) ||
        !count(parser, "drop-request-every", options.dropRequestEvery, error) ||
        !count(parser, "faults-from", options.faultsFrom, error) ||
        !count(parser, "faults-until", options.faultsUntil, error) ||
        !count(parser, "boxes", options.boxes, error))
        return std::nullopt;
    // Equal bounds are allowed and make a window of a single reply.
    if (options.faultsFrom > options.faultsUntil) {
        error = "--faults-from is after --faults-until";
        return std::nullopt;
    }
    if (!parseAudio(parser, options, error))
        return std::nullopt;
    // The last box's port must fit. Port 65534 with 3 boxes needs 65536 and is refused; port 0
    // skips the check because each box picks its own.
    if (options.port != 0 && options.port + options.boxes - 1 > 65535) {
        error = "--boxes: the ports would run past 65535";
        return std::nullopt;
    }
    return options;
}

} // namespace kdsp
