#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kdsp {

struct BoxSimOptions {
    QString host = "127.0.0.1";
    quint16 port = 8899;
    bool allowRemote = false;
    bool pty = false;
    QString logFile;
    QString stateFile;
    std::size_t dropEvery = 0;
    std::size_t corruptEvery = 0;
    std::size_t cutEvery = 0;
    bool split = false;
    bool coalesce = false;
    std::size_t silentAfter = 0; // frames received; 0 never
    std::size_t delayMs = 0;
    std::size_t duplicateEvery = 0;
    std::size_t wrongPageEvery = 0;
    std::size_t dropRequestEvery = 0;
    // The periodic reply faults strike only among these replies (from 1).
    std::size_t faultsFrom = 1;
    std::size_t faultsUntil = SIZE_MAX;
    QString infoText; // --help or --version: print this instead of serving
    // Boxes served on consecutive ports from `port`, each with its own state;
    // with more than one, the state and log files of box K (from 1) get ".K".
    std::size_t boxes = 1;

    // Sound: the music input from a sound-server source through the box's
    // processing to a sink (the first box only).
    bool audio = false;
    QString audioIn;  // input device id or description; "" the default
    QString audioOut; // output device id or description; "" the default
    // What the sink plays: a pair ("main", "surround", "record") as left and
    // right, or one output on both channels.
    QString audioOutput = "main";
    QString roomFile; // a response placed after the output; "" none
    double roomDelayMs = 5.0;
    // A sound-server input the microphone hears (the room's monitor, so the
    // box's own output comes round again); "" no microphone.
    QString feedbackIn;
    int feedbackMic = 1; // which microphone, 1 or 2
};

// The two outputs of the chain (left, right) that --audio-output NAME plays;
// empty for a name that is no output.
QStringList AudioOutputChannels(const QString& name);

// Parses kdsp-boxsim's arguments (program name first). On a mistake returns
// nothing and sets `error` to one line saying what is wrong. The version
// printed is QCoreApplication::applicationVersion().
std::optional<BoxSimOptions> ParseBoxSimOptions(const QStringList& arguments, QString& error);

} // namespace kdsp
