#pragma once

#include "app/link/serial_port_list.h"
#include "link/link_events.h"

namespace kdsp {

class MainWindow;

// Where the console's link looks for the box: the serial ports listed at
// start-up and the TCP endpoint typed on the system page.
class ConsoleEndpoints : public LinkEndpoints {
public:
    ConsoleEndpoints(MainWindow& window, const SerialPortSource& serialPorts)
        : window_(window), serialPorts_(serialPorts) {}

    std::vector<std::string> serialPortNames() override;
    TcpEndpoint tcpEndpoint() override;

private:
    MainWindow& window_;
    const SerialPortSource& serialPorts_;
};

} // namespace kdsp
