/*
 * Connects a BoxSimulator to a local TCP server and to a pseudo-terminal on the Qt event loop.
 * Bytes from either endpoint go through feed, which hands them to the box, emits frameReceived for
 * each frame the box newly recorded, remembers that endpoint as the reply target and sends
 * whatever output the box has ready. Once a reply delay is set, a timer ticks the box every
 * DelayTickMs and sends replies as they fall due, to whichever endpoint fed the box last. listen
 * or openPseudoTerminal must succeed before its endpoint serves anything; on failure errorString
 * holds the reason.
 */
#include "sim/qt/sim_server.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kdsp {

namespace {

// Reinterprets the signed chars as the unsigned bytes the box takes; a QByteArray size is never
// negative, so the cast to size_t keeps its value.
ByteView asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

// Copies the box's bytes into a QByteArray for signals and socket writes.
QByteArray asQBytes(const Bytes& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

} // namespace

SimServer::SimServer(QObject* parent) : QObject(parent) {}

// Closes only what openPseudoTerminal managed to open; -1 marks a descriptor never opened.
SimServer::~SimServer() {
    if (ptyKeepAlive_ >= 0)
        ::close(ptyKeepAlive_);
    if (ptyMaster_ >= 0)
        ::close(ptyMaster_);
}

bool SimServer::listen(quint16 port) {
    return listen(QHostAddress::LocalHost, port);
}

bool SimServer::listen(const QHostAddress& address, quint16 port) {
    // Parented to this object, so Qt deletes it along with the server.
    tcp_ = new QTcpServer(this);
    if (!tcp_->listen(address, port)) {
        error_ = tcp_->errorString();
        return false;
    }
    connect(tcp_, &QTcpServer::newConnection, this, &SimServer::acceptConnections);
    return true;
}

quint16 SimServer::tcpPort() const {
    // 0 until listen has created the TCP server.
    return tcp_ ? tcp_->serverPort() : 0;
}

void SimServer::acceptConnections() {
    // Takes every waiting connection in one pass, since one newConnection signal may stand for
    // several; each socket deletes itself when it disconnects, which turns replyTo_ null.
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serveTcp(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void SimServer::serveTcp(QTcpSocket* socket) {
    // Whatever has arrived, whole frames or not, goes to the box in one piece.
    feed("tcp", socket->readAll(), socket);
}

bool SimServer::openPseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; grantpt and
    // unlockpt must succeed before the slave side can be opened.
    ptyMaster_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (ptyMaster_ < 0 || ::grantpt(ptyMaster_) != 0 || ::unlockpt(ptyMaster_) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ptyName_ = QString::fromLocal8Bit(::ptsname(ptyMaster_));
    ptyKeepAlive_ = ::open(::ptsname(ptyMaster_), O_RDWR | O_NOCTTY);
    if (ptyKeepAlive_ >= 0) {
        // Raw from the start: no echo of the box's replies back into its input.
        termios mode{};
        ::tcgetattr(ptyKeepAlive_, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(ptyKeepAlive_, TCSANOW, &mode);
    }
    ::fcntl(ptyMaster_, F_SETFL, ::fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
    // The master is non-blocking, so a read in servePty returns at once even when nothing is
    // there.
    ptyNotifier_ = new QSocketNotifier(ptyMaster_, QSocketNotifier::Read, this);
    connect(ptyNotifier_, &QSocketNotifier::activated, this, &SimServer::servePty);
    return true;
}

void SimServer::servePty() {
    char buffer[512];
    // At most 512 bytes per wake-up; anything left keeps the master readable, so the notifier
    // fires again. A count of zero or less is ignored.
    const ssize_t count = ::read(ptyMaster_, buffer, sizeof buffer);
    if (count > 0)
        feed("serial", QByteArray(buffer, static_cast<qsizetype>(count)), nullptr);
}

void SimServer::feed(const QString& endpoint, const QByteArray& bytes, QTcpSocket* replyTo) {
    // The count before receive marks where this call's frames start: with 3 recorded before and 5
    // after, only frames[3] and frames[4] are emitted.
    const std::size_t before = box_.receivedFrames().size();
    box_.receive(asBytes(bytes));
    const auto& frames = box_.receivedFrames();
    for (std::size_t i = before; i < frames.size(); ++i)
        emit frameReceived(endpoint, asQBytes(frames[i]));

    // Set before sendOutput, and kept for later timer ticks: a null socket means the
    // pseudo-terminal. A TCP reply target that has since disconnected leaves both routes off, and
    // that output is taken and not written.
    replyTo_ = replyTo;
    replyToPty_ = replyTo == nullptr;
    sendOutput();
}

void SimServer::sendOutput() {
    for (const Bytes& chunk : box_.takeOutput()) {
        if (replyTo_) {
            replyTo_->write(asQBytes(chunk));
        } else if (replyToPty_ && ptyMaster_ >= 0) {
            const ssize_t written = ::write(ptyMaster_, chunk.data(), chunk.size());
            (void)written; // a console that stopped reading just misses replies
        }
    }
}

void SimServer::setReplyDelay(int ms) {
    // Rounds to the nearest tick: 25 ms gives (25 + 5) / 10 = 3 ticks, 14 ms gives 1.
    box_.faults().setReplyDelay(static_cast<std::size_t>((ms + DelayTickMs / 2) / DelayTickMs));
    // The timer is made only once; later calls only change the delay the box applies.
    if (delayClock_)
        return;
    delayClock_ = new QTimer(this);
    // Each tick advances the box's clock, then sends any replies that have fallen due.
    connect(delayClock_, &QTimer::timeout, this, [this] {
        box_.tick();
        sendOutput();
    });
    delayClock_->start(DelayTickMs);
}

} // namespace kdsp
