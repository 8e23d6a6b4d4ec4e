#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kdsp::test {

// Why a test that plays sound cannot run here, or empty: it plays only on
// the private sound server, never on a user's own speakers.
inline QString WhyNoPrivateSoundServer() {
    if (qEnvironmentVariable("KDSP_SOUND_SERVER") != QLatin1String("private"))
        return "needs the private sound server: run under scripts/with-sound-server "
               "(scripts/test does)";
    if (QStandardPaths::findExecutable("pactl").isEmpty())
        return "pactl (pulseaudio-utils) is not installed";
    return {};
}

// A null sink of the private sound server with a remapped source over its
// monitor, at 48 kHz, for as long as a test needs it: what a test plays
// there no other test hears. Each is described by its own name, so that a
// program that lists devices by description shows them apart.
class SoundPair {
public:
    explicit SoundPair(const QString& name) : sink_(name), source_(name + "_in") {
        modules_ << load({"module-null-sink", "sink_name=" + sink_, "rate=48000",
                          "sink_properties=device.description=" + sink_});
        modules_ << load({"module-remap-source", "source_name=" + source_,
                          "master=" + sink_ + ".monitor", "rate=48000",
                          "source_properties=device.description=" + source_});
    }
    ~SoundPair() {
        // The source first: it goes by itself when its sink does.
        for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
            QProcess::execute(pactl(), {"unload-module", *it});
    }
    SoundPair(const SoundPair&) = delete;
    SoundPair& operator=(const SoundPair&) = delete;

    bool loaded() const { return !modules_.contains(QString()); }
    QString sink() const { return sink_; }
    QString source() const { return source_; }

private:
    static QString pactl() { return QStandardPaths::findExecutable("pactl"); }
    static QString load(const QStringList& arguments) {
        QProcess process;
        process.start(pactl(), QStringList{"load-module"} << arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString sink_;
    QString source_;
    QStringList modules_;
};

} // namespace kdsp::test
