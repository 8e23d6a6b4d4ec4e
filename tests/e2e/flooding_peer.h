#pragma once

// A peer on loopback that floods whoever connects, for the tests of a link
// that must give up on it in good time.

#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kdsp::test {

// A peer on loopback that, once connected, sends `pattern` for ever.
class FloodingPeer {
public:
    explicit FloodingPeer(std::vector<std::uint8_t> pattern) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        std::vector<std::uint8_t> block;
        while (block.size() < 65536)
            block.insert(block.end(), pattern.begin(), pattern.end());
        thread_ = std::thread([this, block] {
            while (!stop_) {
                const int peer = ::accept(listener_, nullptr, nullptr);
                if (peer < 0)
                    return;
                ++connections_;
                while (!stop_ && ::send(peer, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
                }
                ::close(peer);
            }
        });
    }
    ~FloodingPeer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    QString endpoint() const { return "127.0.0.1:" + QString::number(port_); }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

} // namespace kdsp::test
