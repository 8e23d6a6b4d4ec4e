#pragma once

#include "link/link_events.h"

namespace kdsp {

class MainWindow;

// Where the console's link looks for the box: the serial ports listed at
// start-up and the TCP endpoint typed on the system page.
class ConsoleEndpoints : public LinkEndpoints {
public:
    explicit ConsoleEndpoints(MainWindow& window) : window_(window) {}

    std::vector<std::string> serialPortNames() override;
    TcpEndpoint tcpEndpoint() override;

private:
    MainWindow& window_;
};

} // namespace kdsp
