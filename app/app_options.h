#pragma once

#include "model/bilingual.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kdsp {

struct AppOptions {
    bool demo = false; // a simulated box on a free loopback port
    QString tcpHost;   // --tcp: preset endpoint (empty: the window's default)
    QString tcpPort;
    // --daemon: a kdsp-serve daemon's http://HOST:PORT[/BOX], instead of a
    // link of the console's own.
    QString daemon;
    Language language = Language::Chinese;
    QString audioFile;      // --audio-file: a WAV file looped as the sound input
    QString screenshotFile; // --screenshot: save the window once as PNG and exit
    QString infoText;       // --help or --version: print this instead of starting
};

// Parses kdsp-console's arguments (program name first); on a mistake returns
// nothing with `error` saying what is wrong in one line. The version printed
// is QCoreApplication::applicationVersion().
std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, QString& error);

} // namespace kdsp
