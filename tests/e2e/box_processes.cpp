#include "box_processes.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>

namespace kdsp::test {

BoxSimProcess::BoxSimProcess(const QStringList& extraArguments) {
    QStringList arguments{"--tcp", "127.0.0.1:0", "--pty", "--log", dir_.filePath("frames.log")};
    arguments << extraArguments;
    // A test that crashes or is killed takes its box with it: no simulator
    // is left holding its sound devices and ports for the next run.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(KDSP_BOXSIM_PATH, arguments);
    // A busy machine may take seconds to start it and open its sound
    // devices; one that fails ends, and the waits below with it.
    constexpr int MostStartMs = 60000;
    if (!process_.waitForStarted(MostStartMs))
        return;
    const qsizetype boxesAt = extraArguments.indexOf("--boxes");
    const int boxes = boxesAt >= 0 ? extraArguments.value(boxesAt + 1).toInt() : 1;
    // The endpoints come first, one line each.
    QStringList tcp, pty;
    while ((tcp.size() < boxes || pty.size() < boxes) && process_.waitForReadyRead(MostStartMs)) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith("tcp "))
                tcp << line.mid(4);
            else if (line.startsWith("pty "))
                pty << line.mid(4);
        }
    }
    if (tcp.size() < boxes || pty.size() < boxes)
        return;
    ptyPath_ = pty.first();
    tcpEndpoint_ = tcp.first();
    tcpEndpoints_ = tcp;
}

BoxSimProcess::~BoxSimProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
}

QStringList BoxSimProcess::loggedFrames() const {
    QFile log(dir_.filePath("frames.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

CliRun runKdsp(const QStringList& arguments, int timeoutMs) {
    return runKdspIn(QProcessEnvironment::systemEnvironment(), arguments, timeoutMs);
}

CliRun runKdspIn(const QProcessEnvironment& environment, const QStringList& arguments,
                 int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(KDSP_CLI_PATH, arguments);
    return FinishedRun(process, timeoutMs);
}

CliRun FinishedRun(QProcess& process, int timeoutMs) {
    CliRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace kdsp::test
