#pragma once

#include "link/transports.h"

#include <memory>
#include <string>
#include <vector>

namespace kdsp {

// The few hidapi calls the HID service makes, so its rescans, removal lines
// and read errors can be driven by a test. Reads run on a device's own
// thread; every other call on the user-interface thread.
class HidApi {
public:
    // An open device; closed when destroyed.
    class Device {
    public:
        virtual ~Device() = default;
        // One input report into `buffer`: its size, 0 when none came within
        // `timeoutMs`, negative on a read error.
        virtual int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) = 0;
        // Negative on a write error.
        virtual int write(ByteView report) = 0;
        // The system's text and code of the last error.
        virtual std::string errorText() = 0;
        virtual std::uint32_t errorCode() = 0;
    };

    virtual ~HidApi() = default;
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // nullptr when the device cannot be opened.
    virtual std::unique_ptr<Device> open(const std::string& id) = 0;
};

// The real library.
std::unique_ptr<HidApi> MakeHidapi();

} // namespace kdsp
