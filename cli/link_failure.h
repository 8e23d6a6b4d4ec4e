#pragma once

#include "cli/box_connection.h"
#include "link/transports.h"

#include <string>

namespace kdsp::cli {

// What is known when a link to a box ends in "Off Line!".
struct LinkFailure {
    BoxConnection box;
    TransportError error;       // of the transport the box was sought on
    bool answered = false;      // the box answered the handshake
    bool usbDeviceSeen = false; // a device of the box's maker was on USB
};

// One line: the box, what failed and what to do about it.
std::string LinkFailureText(const LinkFailure& failure);

} // namespace kdsp::cli
