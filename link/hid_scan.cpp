/*
 * Finds the box among HID devices and shapes what goes with it. ScanHidDevices releases every
 * device, then takes and lists each one that has the box's vendor ID, selecting the last that also
 * has its product ID. BuildHidReport places a frame in an output report, and the line builders
 * format IDs and error codes in hex for the history.
 */
#include "link/hid_scan.h"

#include <algorithm>
#include <cstdio>

namespace kdsp {

namespace {

std::string hex4(std::uint16_t number) {
    char text[8];
    // Lowercase and zero-padded to four digits: 0x483 gives "0483".
    std::snprintf(text, sizeof text, "%.4x", static_cast<unsigned>(number));
    return text;
}

} // namespace

std::string DeviceLine(const HidDeviceInfo& device) {
    std::string line =
        device.product + "Device VID=" + hex4(device.vendorId) + " PID=" + hex4(device.productId);
    if (!device.serialNumber.empty())
        line += " (自定义HID描述符=" + device.serialNumber + ")";
    return line;
}

HidScan ScanHidDevices(HidService& hid) {
    hid.releaseAll();
    HidScan scan;
    for (const HidDeviceInfo& device : hid.enumerate()) {
        if (device.vendorId != BoxVendorId)
            continue;
        // Listed even when it cannot be taken: the user sees what is plugged in.
        hid.take(device.id);
        scan.lines.push_back(DeviceLine(device));
        if (device.productId == BoxProductId)
            scan.selected = device;
    }
    return scan;
}

Bytes BuildHidReport(ByteView frame, std::size_t outputReportLength) {
    Bytes report(HidReportSize, 0);
    // Byte 0 stays zero as the report ID. A frame longer than HidReportSize - 1 bytes is cut, and
    // the report is then trimmed to the device's output length.
    const std::size_t copied = std::min(frame.size(), HidReportSize - 1);
    std::copy_n(frame.begin(), copied, report.begin() + 1);
    report.resize(std::min(outputReportLength, HidReportSize));
    return report;
}

std::string HidErrorLine(std::string_view what, std::string_view message, std::uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
    return std::string(what) + ": " + std::string(message) + " (" + hex + ")";
}

} // namespace kdsp
