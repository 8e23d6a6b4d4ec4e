// The hidapi service with the library replaced: rescans report removals,
// read errors are reported and reading goes on, and a device that keeps
// failing is opened afresh.

#include "link/qt/hidapi_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

namespace kdsp {
namespace {

// One scripted read result: a report, or an error (empty).
using Read = std::optional<Bytes>;

// The fake hid library. enumerate returns whatever present holds at the time of the call. Every
// device it opens reads from the same reads queue, so a reopened device carries on with the script
// where the last one stopped. The tests hold mutex while filling reads, and read() holds it while
// taking from it.
struct FakeHidApi : HidApi {
    struct FakeDevice : Device {
        FakeDevice(FakeHidApi& api) : api_(api) {}
        int read(std::uint8_t* buffer, std::size_t size, int) override {
            std::lock_guard lock(api_.mutex);
            // When the script is used up, read() returns 0 bytes, never -1, so running out of
            // script produces no error.
            if (api_.reads.empty())
                return 0;
            const Read next = api_.reads.front();
            api_.reads.pop_front();
            // A nullopt entry scripts a failed read. errorText and errorCode then supply the text
            // and code that record turns into "error Input/output error 5".
            if (!next)
                return -1;
            // A report longer than the caller's buffer is cut to the buffer's size.
            const std::size_t n = std::min(size, next->size());
            std::copy_n(next->begin(), n, buffer);
            return static_cast<int>(n);
        }
        int write(ByteView) override { return 0; }
        std::string errorText() override { return "Input/output error"; }
        std::uint32_t errorCode() override { return 5; }

    private:
        FakeHidApi& api_;
    };

    std::vector<HidDeviceInfo> enumerate() override { return present; }
    std::unique_ptr<Device> open(const std::string&) override {
        // Every attempt is counted, including failed ones. Once opens exceeds maxOpens the result
        // is nullptr, a device that cannot be opened. With maxOpens 1, the first open succeeds and
        // any later open fails.
        if (++opens > maxOpens)
            return nullptr;
        return std::make_unique<FakeDevice>(*this);
    }

    std::vector<HidDeviceInfo> present;
    std::mutex mutex;
    std::deque<Read> reads;
    int opens = 0;
    int maxOpens = 1000;
};

struct Seen {
    int changes = 0;
    std::vector<std::string> lines; // "report <hex>", "error <text> <code>", "removed <product>"
};

// Turns each service event into one line in seen, so a test can compare the whole sequence in
// order. The lambdas hold seen by reference, so seen must outlive the service that calls them.
HidEvents record(Seen& seen) {
    HidEvents events;
    events.devicesChanged = [&seen] { ++seen.changes; };
    events.reportReceived = [&seen](const std::string&, ByteView data) {
        seen.lines.push_back("report " + FormatHex(data));
    };
    events.readError = [&seen](const std::string& text, std::uint32_t code) {
        seen.lines.push_back("error " + text + " " + std::to_string(code));
    };
    events.removed = [&seen](const HidDeviceInfo& d) {
        seen.lines.push_back("removed " + d.product);
    };
    return events;
}

template <typename Done> bool pumpUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The one device the fake lists. Its id is what take and writeReport are given.
const HidDeviceInfo Box{"/dev/hidraw3", 0x1984, 0x0419, "KDSP", "", 65};

TEST(HidapiService, RescansReportArrivalAndRemoval) {
    auto api = std::make_unique<FakeHidApi>();
    FakeHidApi& fake = *api;
    fake.present = {Box};
    Seen seen;
    HidapiService service(record(seen), std::move(api));
    // The service runs its first scan by itself. The test waits for that scan's devicesChanged
    // before rescanning by hand.
    ASSERT_TRUE(pumpUntil([&] { return seen.changes == 1; })) << "the first scan";

    service.rescan();
    // A rescan that finds the same devices emits no devicesChanged.
    EXPECT_EQ(seen.changes, 1) << "nothing changed";
    fake.present.clear();
    service.rescan();
    EXPECT_EQ(seen.changes, 2);
    // The device was never taken, so the removal is the only line: no reports and no errors.
    EXPECT_EQ(seen.lines, std::vector<std::string>{"removed KDSP"});
}

TEST(HidapiService, ReadingGoesOnAfterAnErrorAndReopensAFailingDevice) {
    auto api = std::make_unique<FakeHidApi>();
    FakeHidApi& fake = *api;
    fake.present = {Box};
    {
        std::lock_guard lock(fake.mutex);
        // The script is a report, a single error, a report, then a run of ReopenAfterErrors
        // errors, then one more report. After the single error, reading simply goes on. Only the
        // run makes the service open the device again, and the last report comes from that new
        // device.
        fake.reads = {Bytes{0xEE, 0xBB}, std::nullopt, Bytes{0xEE, 0xAA}};
        for (int i = 0; i < HidapiService::ReopenAfterErrors; ++i)
            fake.reads.push_back(std::nullopt);
        fake.reads.push_back(Bytes{0xEE, 0xCC});
    }
    Seen seen;
    HidapiService service(record(seen), std::move(api));
    ASSERT_TRUE(service.take(Box.id));

    const std::string error = "error Input/output error 5";
    std::vector<std::string> expected = {"report EE BB", error, "report EE AA"};
    expected.insert(expected.end(), HidapiService::ReopenAfterErrors, error);
    expected.push_back("report EE CC");
    ASSERT_TRUE(pumpUntil([&] { return seen.lines.size() >= expected.size(); }));
    EXPECT_EQ(seen.lines, expected);
    // Two opens: one by take, and one reopen after the run of errors. The single error earlier
    // caused no reopen.
    EXPECT_EQ(fake.opens, 2) << "opened again after the errors in a row";
}

TEST(HidapiService, ADeviceThatCannotBeOpenedAgainIsReportedAndReleased) {
    auto api = std::make_unique<FakeHidApi>();
    FakeHidApi& fake = *api;
    fake.present = {Box};
    // Allows only the open done by take, so the reopen after the run of errors fails.
    fake.maxOpens = 1;
    {
        std::lock_guard lock(fake.mutex);
        fake.reads.assign(HidapiService::ReopenAfterErrors, std::nullopt);
    }
    Seen seen;
    HidapiService service(record(seen), std::move(api));
    ASSERT_TRUE(service.take(Box.id));

    // The service's own message for a failed reopen, reported with code 0. The test waits for it
    // to be the last line.
    const std::string lost = "error the device could not be opened again 0";
    ASSERT_TRUE(pumpUntil([&] { return !seen.lines.empty() && seen.lines.back() == lost; }));
    std::string error;
    std::uint32_t code = 0;
    // The write fails because the service released the device it could not reopen.
    EXPECT_FALSE(service.writeReport(Box.id, Bytes(65, 0), error, code)) << "released";
    fake.maxOpens = 1000;
    // With opens allowed again, the same id can be taken once more.
    EXPECT_TRUE(service.take(Box.id)) << "the next scan takes it again";
}

} // namespace
} // namespace kdsp

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
