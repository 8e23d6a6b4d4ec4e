/*
 * Adapts the hidapi C library to the HidApi interface: Hidapi initialises the library for its own
 * lifetime, lists devices and opens them by path, and each HidapiDevice owns one open handle,
 * closing it on destruction and keeping the errno of its last failed read or write as the error
 * code.
 */
#include "link/qt/hid_api.h"

#include <cerrno>
#include <hidapi/hidapi.h>

namespace kdsp {

namespace {

// Keeps ASCII characters and turns every wider one into '?'; a null string gives an empty one.
std::string narrow(const wchar_t* text) {
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

class HidapiDevice : public HidApi::Device {
public:
    explicit HidapiDevice(hid_device* handle) : handle_(handle) {}
    ~HidapiDevice() override { hid_close(handle_); }

    int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
        const int n = hid_read_timeout(handle_, buffer, size, timeoutMs);
        if (n < 0)
            code_ = static_cast<std::uint32_t>(errno);
        return n;
    }
    int write(ByteView report) override {
        // Cleared first, so a failing write that leaves errno untouched reports code 0 rather than
        // an older value.
        errno = 0;
        const int n = hid_write(handle_, report.data(), report.size());
        if (n < 0)
            code_ = static_cast<std::uint32_t>(errno);
        return n;
    }
    std::string errorText() override { return narrow(hid_error(handle_)); }
    std::uint32_t errorCode() override { return code_; }

private:
    hid_device* handle_;
    std::uint32_t code_ = 0;
};

class Hidapi : public HidApi {
public:
    Hidapi() { hid_init(); }
    ~Hidapi() override { hid_exit(); }

    std::vector<HidDeviceInfo> enumerate() override {
        std::vector<HidDeviceInfo> devices;
        // Vendor and product 0 match every device; the list is freed once its entries are copied
        // into owned strings.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d; d = d->next) {
            HidDeviceInfo info;
            // A device without a path gets an empty id.
            info.id = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.product = narrow(d->product_string);
            info.serialNumber = narrow(d->serial_number);
            devices.push_back(std::move(info));
        }
        hid_free_enumeration(list);
        return devices;
    }

    std::unique_ptr<Device> open(const std::string& id) override {
        hid_device* handle = hid_open_path(id.c_str());
        if (!handle)
            return nullptr;
        return std::make_unique<HidapiDevice>(handle);
    }
};

} // namespace

std::unique_ptr<HidApi> MakeHidapi() {
    return std::make_unique<Hidapi>();
}

} // namespace kdsp
