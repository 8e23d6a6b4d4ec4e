/*
 * Supplies the link with the serial port names and the TCP host and port typed on the settings
 * page.
 */
#include "app/link/console_endpoints.h"

#include "app/controls/inputs.h"
#include "app/window/main_window.h"

namespace kdsp {

std::vector<std::string> ConsoleEndpoints::serialPortNames() {
    return serialPorts_.names();
}

TcpEndpoint ConsoleEndpoints::tcpEndpoint() {
    const WindowControls::Settings& settings = window_.controls().settings;
    // Only the host is trimmed; the port text goes as typed.
    return {settings.host->text().trimmed().toStdString(), settings.port->text().toStdString()};
}

} // namespace kdsp
