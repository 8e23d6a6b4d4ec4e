#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kdsp::test {

// A kdsp-boxsim process on a free loopback port and a pseudo-terminal,
// logging the frames it receives; stopped with SIGTERM when it goes. With
// "--boxes N" among the arguments it serves N boxes.
class BoxSimProcess {
public:
    explicit BoxSimProcess(const QStringList& extraArguments = {});
    ~BoxSimProcess();

    bool started() const { return !tcpEndpoint_.isEmpty(); }
    QString tcpEndpoint() const { return tcpEndpoint_; }       // 127.0.0.1:PORT
    QStringList tcpEndpoints() const { return tcpEndpoints_; } // every box's
    QString ptyPath() const { return ptyPath_; }
    // The frames received so far, one hex line each.
    QStringList loggedFrames() const;
    qint64 processId() const { return process_.processId(); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString tcpEndpoint_;
    QStringList tcpEndpoints_;
    QString ptyPath_;
};

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the kdsp command with `arguments`, waiting at most `timeoutMs`.
CliRun runKdsp(const QStringList& arguments, int timeoutMs = 120000);
// Waits at most `timeoutMs` for a started `process` to end (killing it
// then) and takes its status and output.
CliRun FinishedRun(QProcess& process, int timeoutMs = 120000);
// The same in `environment`.
CliRun runKdspIn(const QProcessEnvironment& environment, const QStringList& arguments,
                 int timeoutMs = 120000);

} // namespace kdsp::test
