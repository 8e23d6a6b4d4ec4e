#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kdsp::test {

// A kdsp-serve process on a free loopback port (unless the arguments say
// --listen), with its own config folder; stopped with SIGTERM when it goes.
class ServeProcess {
public:
    explicit ServeProcess(const QStringList& arguments);
    ~ServeProcess();

    // Listening (the port is known).
    bool started() const { return port_ != 0; }
    quint16 port() const { return port_; }
    QString configHome() const { return home_.path(); }
    // Waits until box `name` is online; false after `timeoutMs`.
    bool waitOnline(const QString& name, int timeoutMs = 60000) const;
    QProcess& process() { return process_; }

private:
    QTemporaryDir home_;
    QProcess process_;
    quint16 port_ = 0;
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpAnswer {
    int status = 0; // 0: no answer
    Headers headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    QJsonObject json() const;
};

// One request on its own connection to 127.0.0.1:`port`. Host is
// "127.0.0.1:PORT" unless `headers` names one.
HttpAnswer Http(quint16 port, const QByteArray& method, const QByteArray& path,
                const QByteArray& body = {}, const Headers& headers = {});

} // namespace kdsp::test
