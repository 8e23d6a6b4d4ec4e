// kdsp-boxsim: a simulated box on loopback TCP and optionally a
// pseudo-terminal, for running the console and tests without hardware.
#include "kdsp/version.h"
#include "link/frame_codec.h"
#include "link/qt/quit_on_signals.h"
#include "measure/response_text.h"
#include "presets/atomic_file.h"
#include "sim/box_state_file.h"
#include "sim/qt/boxsim_options.h"
#include "sim/qt/sim_audio.h"
#include "sim/qt/sim_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostInfo>
#include <QTextStream>
#include <memory>
#include <vector>

namespace {

// Views the QByteArray's bytes as unsigned for FormatHex, for one log line.
QString hexOf(const QByteArray& frame) {
    return QString::fromStdString(
        kdsp::FormatHex({reinterpret_cast<const std::uint8_t*>(frame.constData()),
                         static_cast<std::size_t>(frame.size())}));
}

// Fails only when the file exists but cannot be opened or parsed, and writes the reason to err.
bool loadState(kdsp::BoxSimulator& box, const QString& path, QTextStream& err) {
    QFile file(path);
    if (!file.exists())
        return true; // first run: the file is written on exit
    if (!file.open(QIODevice::ReadOnly)) {
        err << "kdsp-boxsim: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    std::string error;
    if (!kdsp::LoadBoxState(box, file.readAll().toStdString(), error)) {
        err << "kdsp-boxsim: " << path << ": " << QString::fromStdString(error) << '\n';
        return false;
    }
    return true;
}

// One simulated box of the process with its files.
struct ServedBox {
    kdsp::SimServer server;
    // Empty when --state was not given: nothing is loaded or saved.
    QString stateFile;
    // Opened only when --log names a file.
    QFile log;
    // Frames received so far, compared with --silent-after.
    std::size_t framesSeen = 0;
};

// The order matters. The state is loaded before anything listens, so a bad state file stops the
// start before a port is opened. The log is opened last, after TCP and the pseudo-terminal.
bool startBox(ServedBox& served, const kdsp::BoxSimOptions& options, const QHostAddress& address,
              quint16 port, const QString& suffix, QTextStream& err) {
    kdsp::BoxSimulator& box = served.server.box();
    if (!served.stateFile.isEmpty() && !loadState(box, served.stateFile, err))
        return false;
    box.faults().dropEvery(options.dropEvery);
    box.faults().corruptEvery(options.corruptEvery);
    // The fixed 2 matches the --cut-every help, which cuts replies two bytes short.
    box.faults().cutEvery(options.cutEvery, 2);
    box.faults().periodicWithin(options.faultsFrom, options.faultsUntil);
    // --split means chunks of one byte; 0 leaves the output unsplit.
    box.faults().splitOutput(options.split ? 1 : 0);
    box.faults().coalesceOutput(options.coalesce);
    box.faults().duplicateEvery(options.duplicateEvery);
    box.faults().wrongPageEvery(options.wrongPageEvery);
    box.faults().dropRequestEvery(options.dropRequestEvery);
    // Applied only for a positive value; otherwise the server keeps its own default.
    if (options.delayMs > 0)
        served.server.setReplyDelay(static_cast<int>(options.delayMs));

    if (!served.server.listen(address, port)) {
        err << "kdsp-boxsim: cannot listen on " << options.host << ':' << port << ": "
            << served.server.errorString() << '\n';
        return false;
    }
    if (options.pty && !served.server.openPseudoTerminal()) {
        err << "kdsp-boxsim: cannot open a pseudo-terminal: " << served.server.errorString()
            << '\n';
        return false;
    }
    if (!options.logFile.isEmpty()) {
        served.log.setFileName(options.logFile + suffix);
        // Append keeps the lines of earlier runs.
        if (!served.log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            err << "kdsp-boxsim: cannot write " << served.log.fileName() << ": "
                << served.log.errorString() << '\n';
            return false;
        }
    }
    // Copied so the lambda holds the value itself.
    const std::size_t silentAfter = options.silentAfter;
    // The lambda keeps a reference to served. This stays valid because main holds each ServedBox
    // by unique_ptr, so its address does not move while the vector grows.
    QObject::connect(&served.server, &kdsp::SimServer::frameReceived,
                     [&served, silentAfter](const QString&, const QByteArray& frame) {
                         if (served.log.isOpen()) {
                             served.log.write((hexOf(frame) + '\n').toLatin1());
                             // Flushed per line so the log can be read while the simulator runs.
                             served.log.flush();
                         }
                         // A silentAfter of 0 disables this. With 3, the third frame makes the box
                         // silent from then on; later frames are still counted and logged.
                         if (silentAfter && ++served.framesSeen >= silentAfter)
                             served.server.box().faults().setSilent(true);
                     });
    return true;
}

bool readRoom(const QString& path, kdsp::SimAudioOptions& audio, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "kdsp-boxsim: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    std::string error;
    // ParseResponseText yields an empty result on failure, with the reason in error.
    audio.room = kdsp::measure::ParseResponseText(file.readAll().toStdString(), error);
    if (!audio.room) {
        err << "kdsp-boxsim: " << path << ": " << QString::fromStdString(error) << '\n';
        return false;
    }
    return true;
}

// The first box's sound, following every frame that box receives.
std::unique_ptr<kdsp::SimAudio> startAudio(ServedBox& served, const kdsp::BoxSimOptions& options,
                                           QTextStream& err) {
    kdsp::SimAudioOptions audio;
    audio.inputDevice = options.audioIn;
    audio.outputDevice = options.audioOut;
    audio.channels = kdsp::AudioOutputChannels(options.audioOutput);
    audio.roomDelayMs = options.roomDelayMs;
    audio.feedbackDevice = options.feedbackIn;
    // The option's 1 or 2 becomes a 0-based microphone index.
    audio.feedbackMic = options.feedbackMic - 1;
    if (!options.roomFile.isEmpty() && !readRoom(options.roomFile, audio, err))
        return nullptr;
    auto sound = std::make_unique<kdsp::SimAudio>(served.server.box(), std::move(audio));
    QString error;
    if (!sound->start(error)) {
        err << "kdsp-boxsim: " << error << '\n';
        return nullptr;
    }
    // The sound is the connection's context, so the connection ends when the sound is destroyed.
    // Every received frame asks it to re-read the box's settings.
    QObject::connect(&served.server, &kdsp::SimServer::frameReceived, sound.get(),
                     [s = sound.get()] { s->settingsChanged(); });
    return sound;
}

bool saveState(ServedBox& served, QTextStream& err) {
    if (served.stateFile.isEmpty())
        return true;
    // Written beside the old state and renamed over it only when whole and
    // on the disk, so a full disk leaves the last good state for the next
    // start.
    const std::error_code why = kdsp::WriteFileAtomically(
        QFile::encodeName(served.stateFile).toStdString(), kdsp::SaveBoxState(served.server.box()));
    // A non-zero error code means the write or rename failed.
    if (why) {
        err << "kdsp-boxsim: cannot save " << served.stateFile << ": "
            << QString::fromStdString(why.message()) << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kdsp-boxsim");
    QCoreApplication::setApplicationVersion(kdsp::VersionText);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString error;
    const auto options = kdsp::ParseBoxSimOptions(app.arguments(), error);
    if (!options) {
        err << "kdsp-boxsim: " << error << '\n';
        // Exit code 2 is for a bad command line; 1 is for failing to start or to save.
        return 2;
    }
    if (!options->infoText.isEmpty()) {
        out << options->infoText;
        return 0;
    }

    // QHostAddress takes only literal addresses. "localhost" is mapped directly, and any other
    // name is looked up, taking its first address.
    QHostAddress address(options->host == "localhost" ? QString("127.0.0.1") : options->host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(options->host);
        if (!info.addresses().isEmpty())
            address = info.addresses().first();
    }

    // Before the endpoints are printed: whoever reads them may stop the
    // simulator at once, and the state must still be saved.
    kdsp::QuitOnSignals(app);
    // Each box is held by unique_ptr so the ServedBox the signal lambdas refer to never moves.
    std::vector<std::unique_ptr<ServedBox>> boxes;
    std::unique_ptr<kdsp::SimAudio> sound;
    for (std::size_t k = 1; k <= options->boxes; ++k) {
        auto served = std::make_unique<ServedBox>();
        const QString suffix = options->boxes > 1 ? "." + QString::number(k) : QString();
        if (!options->stateFile.isEmpty())
            served->stateFile = options->stateFile + suffix;
        // Port 0 lets each box pick a free port. Otherwise ports are consecutive: 8899 with 3
        // boxes gives 8899, 8900 and 8901.
        const quint16 port =
            options->port == 0 ? quint16{0} : static_cast<quint16>(options->port + k - 1);
        if (!startBox(*served, *options, address, port, suffix, err))
            return 1;
        // Before the first endpoint is printed: a simulator that cannot
        // sound as asked is not one to connect to.
        if (options->audio && k == 1) {
            sound = startAudio(*served, *options, err);
            if (!sound)
                return 1;
        }
        // The port actually bound is printed, which matters when a free one was picked.
        out << "tcp " << address.toString() << ':' << served->server.tcpPort() << '\n';
        if (options->pty)
            out << "pty " << served->server.pseudoTerminalName() << '\n';
        boxes.push_back(std::move(served));
    }
    // Flushed before exec so a reader sees every endpoint before the event loop takes over.
    out.flush();
    const int status = app.exec();
    // The sound is destroyed first, while the boxes it follows still exist.
    sound.reset();

    bool saved = true;
    for (const auto& served : boxes)
        saved = saveState(*served, err) && saved;
    return saved ? status : 1;
}
