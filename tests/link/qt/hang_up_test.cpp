// The Qt transports notice when the other end goes away: a pseudo-terminal
// whose master closes, a TCP connection the box closes. Our own close() is
// no hang-up.

#include "link/qt/qt_client_socket.h"
#include "link/qt/qt_serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kdsp {
namespace {

// Runs the Qt event loop in 10 ms slices until done() holds or 5000 ms have passed, then asks
// done() once more, so a condition that turns true in the last slice still counts. On timeout it
// returns false, which the callers turn into a failed check.
template <typename Done> bool pumpUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets whatever events are on their way arrive.
void settle() {
    // Here there is nothing to wait for, so it pumps for a fixed 200 ms. A hang-up that should not
    // come then has time to be counted before the test checks that none came.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(HangUp, ASerialPortWhoseOtherEndClosesIsClosedAndReported) {
    // The port can only open the slave path from ptsname once grantpt and unlockpt have both
    // succeeded.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int hangUps = 0;
    QtSerialPort port([](ByteView) {});
    port.onHangUp([&] { ++hangUps; });
    ASSERT_TRUE(port.open(::ptsname(master)));

    ::close(master);
    // Closing the master is the hang-up under test. Its report comes through the event loop, so
    // the loop is pumped until the callback has run.
    EXPECT_TRUE(pumpUntil([&] { return hangUps > 0; }));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write(Bytes{0xF5})) << "nothing more goes to a closed port";
    // Still exactly one report, even after the refused write just above.
    EXPECT_EQ(hangUps, 1);
}

// A listener on a localhost port the system picks. peer stays null until the newConnection handler
// has accepted the client, so the tests wait for it before closing it.
struct Server {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    Server() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection,
                         [this] { peer = server.nextPendingConnection(); });
    }
};

TEST(HangUp, ATcpConnectionTheBoxClosesIsReported) {
    Server server;
    ASSERT_TRUE(server.server.isListening());
    int hangUps = 0;
    QtClientSocket socket([](ByteView) {}, [] {});
    socket.onHangUp([&] { ++hangUps; });
    socket.start("127.0.0.1", server.server.serverPort());
    // Both ends must be up. Otherwise server.peer, dereferenced below, could still be null.
    ASSERT_TRUE(pumpUntil([&] { return socket.isConnected() && server.peer; }));

    server.peer->close();
    EXPECT_TRUE(pumpUntil([&] { return hangUps > 0; }));
    EXPECT_FALSE(socket.isConnected());
}

TEST(HangUp, ClosingOrRestartingOurselvesIsNoHangUp) {
    Server server;
    int hangUps = 0;
    QtClientSocket socket([](ByteView) {}, [] {});
    socket.onHangUp([&] { ++hangUps; });
    socket.start("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(pumpUntil([&] { return socket.isConnected(); }));
    // The second start replaces a live connection, and this replacement must not count as a
    // hang-up, just like the close() below.
    socket.start("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(pumpUntil([&] { return socket.isConnected(); }));
    socket.close();
    // Gives a wrongly emitted hang-up time to arrive before the count is checked.
    settle();
    EXPECT_EQ(hangUps, 0);
}

} // namespace
} // namespace kdsp

int main(int argc, char** argv) {
    // The application object must exist before any test creates Qt sockets or calls processEvents.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
