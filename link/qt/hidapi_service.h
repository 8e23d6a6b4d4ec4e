#pragma once

#include "link/qt/hid_api.h"
#include "link/transports.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace kdsp {

class LinkEngine;

// Callbacks of a HID service, all delivered on the UI thread.
struct HidEvents {
    std::function<void()> devicesChanged; // once after start, then on arrival or removal
    std::function<void(const std::string& id, ByteView data)> reportReceived;
    std::function<void(const std::string& message, std::uint32_t code)> readError;
    std::function<void(const HidDeviceInfo& device)> removed;
};

// Events that go to `engine`, which may be built after the service: the
// service only calls once the event loop runs.
HidEvents EngineHidEvents(const std::unique_ptr<LinkEngine>& engine);

// HID devices through hidapi. Each taken device gets a read thread whose
// reports are handed to the UI thread. A read error is reported and reading
// goes on; after several in a row the device is opened afresh. hidapi has
// no hot-plug notice, so arrival and removal are found by enumerating about
// once a second.
class HidapiService : public QObject, public HidService {
public:
    explicit HidapiService(HidEvents events, std::unique_ptr<HidApi> api = MakeHidapi(),
                           QObject* parent = nullptr);
    ~HidapiService() override;

    // Read errors in a row after which a device is opened again.
    static constexpr int ReopenAfterErrors = 5;

    std::vector<HidDeviceInfo> enumerate() override;
    bool take(const std::string& id) override;
    void releaseAll() override;
    bool writeReport(const std::string& id, ByteView report, std::string& error,
                     std::uint32_t& code) override;

    // Enumerates now, reporting removals and changes (the timer's job).
    void rescan();

private:
    struct OpenDevice;

    void startReading(const std::string& id, OpenDevice& device);
    void reopen(const std::string& id);

    HidEvents events_;
    std::unique_ptr<HidApi> api_;
    QTimer rescanTimer_;
    std::map<std::string, HidDeviceInfo> present_;
    bool firstScanDone_ = false;
    std::map<std::string, std::unique_ptr<OpenDevice>> open_;
};

} // namespace kdsp
