/*
 * Builds the test world for the link engine: a recording host, fake serial, TCP and HID transports
 * that hand written frames to simulated boxes, and Rig, which owns all of them together with the
 * engine. Nothing runs on its own. A test calls engine ticks, and Rig::pump passes each box's
 * queued output to the engine only through an open port, a connected socket or a taken HID device.
 * Host and fakes append one line per notable event to a shared trace, which traceTicks groups by
 * tick. Describe turns frames into short names, so tests compare requests as text.
 */
#pragma once

#include "link/link_engine.h"
#include "link/link_events.h"
#include "link/transports.h"
#include "sim/box_simulator.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kdsp::test {

// A short name for a frame the console sends: "connect", "poll",
// "read page 3 from 25", "system name 4", "read 1E15", "write 0003=9",
// "upload page 0 from 75 x 21", "write 1E05 +4 bytes".
inline std::string Describe(ByteView frame) {
    // Seven bytes are needed for three leading bytes, the command, a two-byte address and one
    // final byte; anything shorter is shown as hex.
    if (frame.size() < 7)
        return FormatHex(frame);
    const std::uint8_t command = frame[3];
    const Tag address = makeTag(frame[4], frame[5]);
    const ByteView payload = frame.subspan(6, frame.size() - 7);
    // value reads the first two payload bytes little-endian, or -1 when there are fewer; bytes 3
    // and 25 give 3 + 256 × 25 = 6403.
    const int value = payload.size() >= 2 ? payload[0] + 256 * payload[1] : -1;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(address));
    if (command == CommandWrite && address == command::Connection)
        return value == command::ConnectValue      ? "connect"
               : value == command::DisconnectValue ? "disconnect"
                                                   : "connection " + std::to_string(value);
    // The low byte is the page and the high byte the first slot, so 6403 reads as "read page 3
    // from 25".
    if (command == CommandRead && address == command::BlockRequest)
        return value == command::StatusPollValue ? "poll"
                                                 : "read page " + std::to_string(value & 0xFF) +
                                                       " from " + std::to_string(value >> 8);
    // An upload payload is the page byte, the first-slot byte, then two-byte values; a 192-byte
    // payload reads as x 95.
    if (command == CommandWrite && address == command::BlockUpload && payload.size() >= 2)
        return "upload page " + std::to_string(payload[0]) + " from " + std::to_string(payload[1]) +
               " x " + std::to_string((payload.size() - 2) / 2);
    if (command == CommandRead && address == command::SystemModeName)
        return "system name " + std::to_string(value);
    if (command == CommandRead && address == command::HintModeName)
        return "hint name " + std::to_string(value);
    // Any other read shows its address as four hex digits.
    if (command == CommandRead)
        return std::string("read ") + hex;
    // Writes with exactly one two-byte value show that value; any other payload shows its length
    // instead.
    if (payload.size() == 2)
        return std::string("write ") + hex + "=" + std::to_string(value);
    return std::string("write ") + hex + " +" + std::to_string(payload.size()) + " bytes";
}

inline std::vector<std::string> Describe(const std::vector<Bytes>& frames) {
    std::vector<std::string> names;
    for (const Bytes& frame : frames)
        names.push_back(Describe(frame));
    return names;
}

// What the console around the engine would have shown. The events a user
// or the box would notice also go to the shared trace.
struct RecordingHost : LinkEvents, LinkEndpoints {
    // trace_ is a reference, so the vector must outlive the host; Rig declares trace first for
    // that reason.
    explicit RecordingHost(std::vector<std::string>& trace) : trace_(trace) {}

    std::vector<std::string> ports;
    // Defaults to the same host and port that FakeSocket connects to at once.
    TcpEndpoint endpoint{"127.0.0.1", "8899"};

    // Holds the last interval started for each timer; stopTimer leaves entries in place.
    std::map<LinkTimer, int> intervals;
    std::string status = "Off Line";
    Rgb colour{};
    LinkActivity activity = LinkActivity::Idle;
    bool dialogVisible = false;
    std::vector<int> percents;
    std::string portLabel;
    std::vector<std::string> prompts; // "chinese/english"
    std::vector<std::string> messages;
    std::vector<std::string> history;
    std::vector<std::string> deviceList;
    int onlineRefreshes = 0;
    std::vector<ModeList> rebuiltLists;
    std::vector<std::pair<Tag, std::int32_t>> shownValues;
    std::string deviceId;

    void startTimer(LinkTimer timer, int intervalMs) override { intervals[timer] = intervalMs; }
    void stopTimer(LinkTimer) override {}
    // Keeps only the English text.
    void showLinkStatus(std::string_view, std::string_view english) override {
        status = english;
        trace_.push_back("status " + status);
    }
    void showStatusColour(Rgb c) override { colour = c; }
    void showActivity(LinkActivity a) override { activity = a; }
    // Every call is appended, so tests see the whole percent sequence, repeats included.
    void showProgress(int percent, bool visible) override {
        percents.push_back(percent);
        dialogVisible = visible;
    }
    void showPortTried(std::string_view text) override { portLabel = text; }
    void showPrompt(std::string_view chinese, std::string_view english) override {
        prompts.push_back(std::string(chinese) + "/" + std::string(english));
        trace_.push_back("prompt " + prompts.back());
    }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void linkOnline() override { ++onlineRefreshes; }
    void modeStored(ModeList list) override { rebuiltLists.push_back(list); }
    void valueReported(Tag tag, std::int32_t value) override {
        shownValues.emplace_back(tag, value);
    }
    void deviceIdChanged(std::string_view id) override { deviceId = id; }
    // Returns the names last given to Rig::listPorts.
    std::vector<std::string> serialPortNames() override { return ports; }
    TcpEndpoint tcpEndpoint() override { return endpoint; }
    void addHistoryLine(std::string_view line) override {
        history.emplace_back(line);
        trace_.push_back("history " + history.back());
    }
    void deviceListChanged(const std::vector<std::string>& lines) override { deviceList = lines; }

private:
    std::vector<std::string>& trace_;
};

// Serial ports by name; a listed name may have a simulated box behind it
// (nullptr: the port opens but nothing answers).
struct FakeSerialPort : SerialPort {
    explicit FakeSerialPort(std::vector<std::string>& trace) : trace_(trace) {}

    std::map<std::string, BoxSimulator*> boxes;
    std::string openName;
    bool failWrites = false;

    // Closes any port first; succeeds only for names listed in boxes, whether or not a box stands
    // behind them.
    bool open(const std::string& name) override {
        close();
        if (!boxes.contains(name))
            return false;
        openName = name;
        trace_.push_back("open " + name);
        return true;
    }
    void close() override { openName.clear(); }
    bool isOpen() const override { return !openName.empty(); }
    void onHangUp(std::function<void()> handler) override { hungUp_ = std::move(handler); }
    // The other end went away, as the transport would report it.
    void hangUp() {
        // The port is cleared before the handler runs, so the engine finds it closed. The handler
        // set through onHangUp must exist, since calling an empty std::function throws.
        trace_.push_back("hang-up " + openName);
        openName.clear();
        hungUp_();
    }
    // A failing write returns false without tracing or delivering.
    bool write(ByteView bytes) override {
        if (failWrites)
            return false;
        trace_.push_back(openName + " " + Describe(bytes));
        // Frames reach a box only when one is attached under the open name.
        if (BoxSimulator* box = boxes[openName])
            box->receive(bytes);
        return true;
    }

private:
    std::vector<std::string>& trace_;
    std::function<void()> hungUp_;
};

// A TCP client that reaches `box` when started on 127.0.0.1:8899.
struct FakeSocket : ClientSocket {
    explicit FakeSocket(std::vector<std::string>& trace) : trace_(trace) {}

    BoxSimulator* box = nullptr;
    bool connected = false;
    // The connection comes up only when the test says so (then it calls
    // LinkEngine::tcpConnected).
    bool connectsLater = false;
    std::vector<std::string> starts;

    void start(const std::string& host, std::uint16_t port) override {
        connected = false;
        starts.push_back(host + ":" + std::to_string(port));
        trace_.push_back("tcp start " + starts.back());
        connected = !connectsLater && box != nullptr && host == "127.0.0.1" && port == 8899;
    }
    void close() override {
        connected = false;
        trace_.push_back("tcp close");
    }
    // Sends are traced even while unconnected, but reach the box only when connected.
    void send(ByteView bytes) override {
        trace_.push_back("tcp " + Describe(bytes));
        if (connected)
            box->receive(bytes);
    }
    bool isConnected() const override { return connected; }
    void onHangUp(std::function<void()> handler) override { hungUp_ = std::move(handler); }
    // The box closed the connection.
    void hangUp() {
        trace_.push_back("tcp hang-up");
        connected = false;
        hungUp_();
    }

private:
    std::vector<std::string>& trace_;
    std::function<void()> hungUp_;
};

// HID devices, each optionally a simulated box in USB mode.
struct FakeHid : HidService {
    explicit FakeHid(std::vector<std::string>& trace) : trace_(trace) {}

    struct Device {
        HidDeviceInfo info;
        BoxSimulator* box = nullptr;
    };
    std::vector<Device> devices;
    std::set<std::string> taken;
    bool failWrites = false;
    std::vector<std::pair<std::string, Bytes>> reports;

    std::vector<HidDeviceInfo> enumerate() override {
        std::vector<HidDeviceInfo> infos;
        for (const Device& d : devices)
            infos.push_back(d.info);
        return infos;
    }
    // Always succeeds; pump delivers a device's output only to ids recorded here.
    bool take(const std::string& id) override {
        taken.insert(id);
        return true;
    }
    void releaseAll() override { taken.clear(); }
    // Every report is kept in reports, failed ones too; a failure fills in the error text and code
    // and returns false.
    bool writeReport(const std::string& id, ByteView report, std::string& error,
                     std::uint32_t& code) override {
        reports.emplace_back(id, Bytes(report.begin(), report.end()));
        if (failWrites) {
            error = "The device is not connected.";
            code = 0x48F;
            return false;
        }
        // The report's first byte is left out when describing and delivering, so boxes see the
        // bare frame.
        trace_.push_back(id + " " + Describe(report.subspan(1)));
        for (const Device& d : devices)
            if (d.info.id == id && d.box)
                d.box->receive(report.subspan(1));
        return true;
    }

private:
    std::vector<std::string>& trace_;
};

// Every device built here carries the same fixed numbers and product text; only the id and serial
// vary.
inline HidDeviceInfo BoxDevice(std::string id, std::string serial = "") {
    return {std::move(id), 0x1984, 0x0419, "KDSP", std::move(serial), 65};
}

// Where the console's image of the box differs from the box: parameter
// pages, both mode-name lists and the device password. Empty when equal.
inline std::vector<std::string> ImageDifferences(const ParameterStore& store,
                                                 const LinkTexts& texts, const BoxSimulator& box) {
    std::vector<std::string> differences;
    for (int page = 0; page <= PageVolume; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            if (store.value(page, slot) != box.store().value(page, slot))
                differences.push_back("page " + std::to_string(page) + " slot " +
                                      std::to_string(slot));
    for (const ModeList list : {ModeList::System, ModeList::Hint})
        for (int k = 0; k < ModesPerList; ++k) {
            const auto& names =
                list == ModeList::System ? texts.systemModeNames : texts.hintModeNames;
            // A differing name is listed with the console's own text in quotes.
            if (names[static_cast<std::size_t>(k)] != box.modes().name(list, k))
                differences.push_back(std::string(list == ModeList::System ? "system" : "hint") +
                                      " name " + std::to_string(k) + " \"" +
                                      names[static_cast<std::size_t>(k)] + "\"");
        }
    if (texts.devicePassword != box.devicePassword())
        differences.push_back("password " + texts.devicePassword);
    return differences;
}

// The engine wired to fakes and simulated boxes. Nothing moves by itself:
// a test calls the ticks, and pump() hands what the boxes sent to the
// engine the way the transports would.
struct Rig {
    // Members are initialised in declaration order: trace comes before the fakes that keep a
    // reference to it, and store and the fakes come before the engine that takes them.
    std::vector<std::string> trace;
    ParameterStore store = StartupStore();
    RecordingHost host{trace};
    FakeSerialPort serial{trace};
    FakeSocket tcp{trace};
    FakeHid hid{trace};
    LinkEngine engine{store, host, host, serial, tcp, hid};
    // Boxes live behind unique_ptr, so references returned by addBox stay valid as more are added.
    std::vector<std::unique_ptr<BoxSimulator>> boxes;

    BoxSimulator& addBox(Transport transport) {
        boxes.push_back(std::make_unique<BoxSimulator>(transport));
        return *boxes.back();
    }

    // The usual set-up: one box on `transport` (USB device "usb", serial
    // port "COM3" or TCP), the others empty.
    BoxSimulator& boxOn(Transport transport) {
        // Only the block matching transport attaches the box; the other transports stay without
        // one.
        BoxSimulator& box = addBox(transport);
        if (transport == Transport::Usb)
            hid.devices.push_back({BoxDevice("usb"), &box});
        if (transport == Transport::Serial)
            listPorts({"COM3"}, {{"COM3", &box}});
        if (transport == Transport::Tcp)
            tcp.box = &box;
        return box;
    }

    // Each listed name maps to its attached box or to nullptr, so a port can open with nothing
    // answering; names from earlier calls stay in serial.boxes.
    void listPorts(std::vector<std::string> names, std::map<std::string, BoxSimulator*> attached) {
        host.ports = names;
        for (const std::string& name : names)
            serial.boxes[name] = attached.contains(name) ? attached[name] : nullptr;
    }

    // Output is taken from every box even when its link is down, so it is dropped rather than kept
    // for later.
    void pump() {
        for (auto& [name, box] : serial.boxes) {
            if (!box)
                continue;
            for (const Bytes& chunk : box->takeOutput())
                if (serial.openName == name)
                    engine.serialReceived(chunk);
        }
        if (tcp.box)
            for (const Bytes& chunk : tcp.box->takeOutput())
                if (tcp.connected)
                    engine.tcpReceived(chunk);
        for (const FakeHid::Device& d : hid.devices) {
            if (!d.box)
                continue;
            for (const Bytes& block : d.box->takeOutput())
                if (hid.taken.contains(d.info.id))
                    engine.hidReportReceived(d.info.id, block);
        }
    }

    // What each tick did, as trace lines joined by ", ".
    template <typename Tick> std::vector<std::string> traceTicks(int count, Tick tick) {
        std::vector<std::string> perTick;
        for (int i = 0; i < count; ++i) {
            // Clearing before each tick leaves one line per tick holding that tick's events and
            // those of its pumped replies.
            trace.clear();
            tick();
            pump();
            std::string line;
            for (const std::string& event : trace)
                line += (line.empty() ? "" : ", ") + event;
            perTick.push_back(line);
        }
        // Cleared again at the end, so later checks start with an empty trace.
        trace.clear();
        return perTick;
    }

    void searchTicks(int count) {
        // Each search tick is followed by a pump, so replies arrive before the next tick.
        for (int i = 0; i < count; ++i) {
            engine.searchTick();
            pump();
        }
    }
    void pacingTicks(int count) {
        // Each pacing tick is likewise followed by a pump.
        for (int i = 0; i < count; ++i) {
            engine.pacingTick();
            pump();
        }
    }
    // Transfer ticks until the transfer timer stops; returns how many ran.
    // Each is also a tick of the boxes' reply delays.
    int runTransfer(int limit = 1000) {
        // limit caps runs where the timer never stops; the return then equals limit.
        int ticks = 0;
        while (engine.timerRunning(LinkTimer::Transfer) && ticks < limit) {
            engine.transferTick();
            // Boxes tick after the engine in each pass, so a reply delay of n counts n transfer
            // ticks.
            for (auto& box : boxes)
                box->tick();
            pump();
            ++ticks;
        }
        return ticks;
    }

    // The first device scan starts the search by itself; search ticks run
    // until the handshake has started the download.
    void searchUntilLinking(int limit = 30) {
        // The device scan starts the search; the loop ends as soon as the transfer timer runs,
        // after at most limit search ticks.
        engine.hidDevicesChanged();
        pump();
        for (int i = 0; i < limit && !engine.timerRunning(LinkTimer::Transfer); ++i) {
            engine.searchTick();
            pump();
        }
    }

    // Search, handshake and full download: the link ends online.
    void linkUp() {
        // Runs the whole download after the handshake, so the engine ends online when the box
        // answers.
        searchUntilLinking();
        runTransfer();
    }
};

} // namespace kdsp::test
