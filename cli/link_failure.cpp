/*
 * Turns a failed attempt to reach a box into one line saying what failed and what to try next.
 * LinkFailureText first checks whether the box had answered the handshake, and if so reports a
 * lost or silent link whatever the transport. Otherwise it picks the text by how the box was
 * sought: TCP, serial, USB, or a search over all of them. The TCP and serial helpers map the
 * transport error's kind to advice. Other kinds fall back to the error's own text, and a kind of
 * None gives a plain "no box answered" line.
 */
#include "cli/link_failure.h"

namespace kdsp::cli {

namespace {

using Kind = TransportError::Kind;

constexpr const char* PermissionAdvice =
    "add yourself to the dialout group (sudo usermod -aG dialout $USER, then log in again) or "
    "install the udev rule 70-kdsp.rules";

std::string endpointText(const BoxConnection& box) {
    // A host holding a colon is an IPv6 literal, so it is bracketed to keep the port apart: host
    // "fe80::1" with port "8899" gives "[fe80::1]:8899".
    return box.host.find(':') != std::string::npos ? "[" + box.host + "]:" + box.port
                                                   : box.host + ":" + box.port;
}

std::string tcpText(const BoxConnection& box, const TransportError& error) {
    const std::string where = endpointText(box);
    switch (error.kind) {
    case Kind::HostNotFound:
        // Names only the host, without the port, because the name itself did not resolve.
        return box.host + ": host unknown; check the box's name or address";
    case Kind::ConnectionRefused:
        return where + ": connection refused; check the port (the box listens on 8899 unless "
                       "set otherwise) and that the box's network module is on";
    // None means no transport error was recorded, so it leaves the switch for the generic
    // no-answer line below.
    case Kind::None:
        break;
    default:
        return where + ": " + error.text;
    }
    return "no box answered at " + where + "; check the address and that the box is on";
}

std::string serialText(const BoxConnection& box, const TransportError& error) {
    switch (error.kind) {
    case Kind::PermissionDenied:
        return box.device + ": permission denied; " + PermissionAdvice;
    case Kind::NoSuchDevice:
        return box.device + ": no such device; check the cable (kdsp devices lists the boxes "
                            "found)";
    case Kind::None:
        break;
    default:
        return box.device + ": " + error.text;
    }
    return "no box answered on " + box.device + "; check the cable and that the box is on";
}

std::string usbText(bool deviceSeen) {
    if (!deviceSeen)
        return "no box on USB (no device 1984:0419); check the cable and that the box is on";
    return "the box on USB did not answer; if its device cannot be opened, install the udev rule "
           "70-kdsp.rules and plug the box in again";
}

} // namespace

std::string LinkFailureText(const LinkFailure& failure) {
    const BoxConnection& box = failure.box;
    // An answered box with error text lost its link mid-session; one without text answered and
    // then stopped replying.
    if (failure.answered && !failure.error.text.empty())
        return BoxAddressText(box) + ": the link was lost (" + failure.error.text +
               "); check the cable or network and try again";
    if (failure.answered)
        return BoxAddressText(box) + ": the box answered, then fell silent; check the cable or "
                                     "network and try again";
    switch (box.kind) {
    case BoxConnection::Kind::Tcp:
        return tcpText(box, failure.error);
    case BoxConnection::Kind::Serial:
        return serialText(box, failure.error);
    case BoxConnection::Kind::Usb:
        // Usb leaves the switch and gets its text from usbText at the end.
        break;
    case BoxConnection::Kind::Search: {
        std::string tried = "USB, the serial ports";
        if (!box.host.empty())
            tried += " and " + endpointText(box);
        // A refused serial port during a search gets the permission advice, because a box may sit
        // behind that port.
        if (failure.error.kind == Kind::PermissionDenied)
            return "no box found on " + tried + "; a serial port was refused: " + PermissionAdvice;
        return "no box found on " + tried +
               "; name one with --tcp, --serial or --usb, or see kdsp devices";
    }
    }
    return usbText(failure.usbDeviceSeen);
}

} // namespace kdsp::cli
