#include "app/link/console_endpoints.h"

#include "app/controls/inputs.h"
#include "app/window/main_window.h"

namespace kdsp {

std::vector<std::string> ConsoleEndpoints::serialPortNames() {
    std::vector<std::string> names;
    const ComboBox* box = window_.controls().hidden.serialPorts;
    for (int i = 0; i < box->count(); ++i)
        names.push_back(box->itemText(i).toStdString());
    return names;
}

TcpEndpoint ConsoleEndpoints::tcpEndpoint() {
    const WindowControls::Settings& settings = window_.controls().settings;
    return {settings.host->text().trimmed().toStdString(), settings.port->text().toStdString()};
}

} // namespace kdsp
