/*
 * Watches HID devices and moves their reports to the user-interface thread: a one-second timer
 * rescans the device list and reports removals and changes, take() opens a device and gives it a
 * reader thread, and each thread posts reports and read errors back through queued calls that
 * first check the service still exists. After a run of read errors a reader ends itself and asks
 * for reopen(), which joins it and opens the device again. releaseAll(), also run by the
 * destructor, stops and joins every reader before the devices are closed.
 */
#include "link/qt/hidapi_service.h"

#include "link/link_engine.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>

namespace kdsp {

namespace {

constexpr int ReadTimeoutMs = 100;
constexpr int RescanIntervalMs = 1000;
constexpr std::size_t ReportDataSize = 64;
// A failing device is not read in a tight loop.
constexpr auto ErrorPause = std::chrono::milliseconds(100);

} // namespace

// The handlers read the engine through the referenced pointer at call time, so that pointer must
// outlive the events and hold an engine whenever one fires.
HidEvents EngineHidEvents(const std::unique_ptr<LinkEngine>& engine) {
    HidEvents events;
    events.devicesChanged = [&engine] { engine->hidDevicesChanged(); };
    events.reportReceived = [&engine](const std::string& id, ByteView data) {
        engine->hidReportReceived(id, data);
    };
    events.readError = [&engine](const std::string& message, std::uint32_t code) {
        engine->hidReadError(message, code);
    };
    events.removed = [&engine](const HidDeviceInfo& device) { engine->hidRemoved(device); };
    return events;
}

struct HidapiService::OpenDevice {
    std::unique_ptr<HidApi::Device> device;
    std::atomic<bool> stop{false};
    std::thread reader;

    void join() {
        // Set before joining: the reader checks it between reads, so the join waits at most about
        // one read timeout or error pause.
        stop = true;
        if (reader.joinable())
            reader.join();
    }
};

HidapiService::HidapiService(HidEvents events, std::unique_ptr<HidApi> api, QObject* parent)
    : QObject(parent), events_(std::move(events)), api_(std::move(api)) {
    rescanTimer_.setInterval(RescanIntervalMs);
    connect(&rescanTimer_, &QTimer::timeout, this, &HidapiService::rescan);
    rescanTimer_.start();
    // The queued call runs the first scan once the event loop turns, after construction has
    // finished, instead of a full interval later.
    QMetaObject::invokeMethod(this, &HidapiService::rescan, Qt::QueuedConnection);
}

HidapiService::~HidapiService() {
    releaseAll();
}

std::vector<HidDeviceInfo> HidapiService::enumerate() {
    return api_->enumerate();
}

void HidapiService::rescan() {
    std::map<std::string, HidDeviceInfo> now;
    for (auto& device : enumerate())
        now.emplace(device.id, device);
    // A changed count, a vanished id or a new id marks a change: present {a, b} and now {a, c}
    // have equal sizes, but b fires removed and counts as one.
    bool changed = now.size() != present_.size();
    for (const auto& [id, device] : present_) {
        if (now.count(id))
            continue;
        changed = true;
        if (events_.removed)
            events_.removed(device);
    }
    for (const auto& [id, device] : now)
        changed = changed || !present_.count(id);
    present_ = std::move(now);
    // The first scan notifies even when nothing is attached, so listeners get an initial list.
    if ((changed || !firstScanDone_) && events_.devicesChanged) {
        firstScanDone_ = true;
        events_.devicesChanged();
    }
}

bool HidapiService::take(const std::string& id) {
    if (open_.count(id))
        return true;
    std::unique_ptr<HidApi::Device> handle = api_->open(id);
    if (!handle)
        return false;
    auto device = std::make_unique<OpenDevice>();
    device->device = std::move(handle);
    startReading(id, *device);
    // The OpenDevice sits behind a unique_ptr so its address, which the reader thread holds, stays
    // the same as the map changes.
    open_.emplace(id, std::move(device));
    return true;
}

void HidapiService::startReading(const std::string& id, OpenDevice& device) {
    OpenDevice* raw = &device;
    QPointer<HidapiService> self(this);
    const auto post = [self](auto call) {
        QMetaObject::invokeMethod(
            self,
            [self, call] {
                if (self)
                    call(*self);
            },
            Qt::QueuedConnection);
    };
    device.reader = std::thread([raw, id, post] {
        // One byte beyond the report data leaves room for a report ID.
        std::uint8_t buffer[ReportDataSize + 1];
        int errorsInARow = 0;
        while (!raw->stop.load()) {
            const int n = raw->device->read(buffer, sizeof buffer, ReadTimeoutMs);
            // A timeout just loops back to check stop.
            if (n == 0)
                continue;
            if (n < 0) {
                const std::string message = raw->device->errorText();
                const std::uint32_t code = raw->device->errorCode();
                post([message, code](HidapiService& service) {
                    if (service.events_.readError)
                        service.events_.readError(message, code);
                });
                // The thread ends here; reopen() runs later on the service's thread and joins it.
                if (++errorsInARow >= ReopenAfterErrors) {
                    post([id](HidapiService& service) { service.reopen(id); });
                    return;
                }
                std::this_thread::sleep_for(ErrorPause);
                continue;
            }
            errorsInARow = 0;
            // Linux hands over the report without its ID when the device
            // uses none: that is the data itself.
            Bytes data(buffer, buffer + n);
            post([id, data](HidapiService& service) {
                if (service.events_.reportReceived)
                    service.events_.reportReceived(id, data);
            });
        }
    });
}

void HidapiService::reopen(const std::string& id) {
    const auto it = open_.find(id);
    if (it == open_.end())
        return; // released meanwhile
    OpenDevice& device = *it->second;
    device.join();
    // join() left stop set, and the new reader would otherwise exit at once.
    device.stop = false;
    device.device = api_->open(id);
    if (!device.device) {
        // Gone for now; the next scan that finds it takes it again.
        open_.erase(it);
        if (events_.readError)
            events_.readError("the device could not be opened again", 0);
        return;
    }
    startReading(id, device);
}

void HidapiService::releaseAll() {
    for (auto& [id, device] : open_)
        device->join();
    open_.clear();
}

bool HidapiService::writeReport(const std::string& id, ByteView report, std::string& error,
                                std::uint32_t& code) {
    const auto it = open_.find(id);
    if (it == open_.end()) {
        error = "device not open";
        code = 0;
        return false;
    }
    if (it->second->device->write(report) < 0) {
        error = it->second->device->errorText();
        code = it->second->device->errorCode();
        return false;
    }
    return true;
}

} // namespace kdsp
