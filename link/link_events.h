#pragma once

#include "link/link_texts.h"
#include "model/page_catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

// The link's three timers: the search (once a second), the bulk transfer
// and the write pacing.
enum class LinkTimer { Search, Transfer, Pacing };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Whether the link is at work (searching or linked) or idle; the console
// offers to disconnect while it is at work.
enum class LinkActivity { Active, Idle };

// What the link tells the program around it. Every call comes on the
// user-interface thread, from inside one of the engine's entry points. The
// engine has put its own state in order before it calls showPrompt() or
// showMessage(), so a host that runs a modal loop there may let the timers
// tick the engine meanwhile.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;

    // Starts `timer` at `intervalMs` (or changes the interval of a running
    // one); stopping a stopped timer does nothing.
    virtual void startTimer(LinkTimer timer, int intervalMs) = 0;
    virtual void stopTimer(LinkTimer timer) = 0;

    // The link's status line in both languages, and the colour it is shown in.
    virtual void showLinkStatus(std::string_view chinese, std::string_view english) = 0;
    virtual void showStatusColour(Rgb colour) = 0;
    virtual void showActivity(LinkActivity activity) = 0;

    // Progress of the search or transfer, 0..100, along with the status
    // line; `visible` says whether the progress is worth showing at all.
    virtual void showProgress(int percent, bool visible) = 0;
    // Where the search is trying: "  USB", a serial port name or "Network".
    virtual void showPortTried(std::string_view text) = 0;

    // A message the user must acknowledge, with the caption "提示" or
    // "Confirm"; text and caption follow the console language.
    virtual void showPrompt(std::string_view chinese, std::string_view english) = 0;
    // A message the user must acknowledge, in this wording whatever the language.
    virtual void showMessage(std::string_view text) = 0;

    // A transfer has finished and the link is about to be online: show what
    // the store now holds, sending none of it back. online() is still false
    // here; linkUpStage() is 1 on the first link-up since the connect
    // command, and the refresh may move it on with setLinkUpStage(2).
    virtual void linkOnline() = 0;
    // A mode store was acknowledged; the list's names are in the link's texts.
    virtual void modeStored(ModeList list) = 0;
    // A value the box reported by itself (already in the store), to be shown
    // as a refresh would, without sending it back.
    virtual void valueReported(Tag tag, std::int32_t value) = 0;
    virtual void deviceIdChanged(std::string_view id) = 0;

    // The link's history, one line at a time, and the USB devices of the
    // box's vendor, replaced whole.
    virtual void addHistoryLine(std::string_view line) = 0;
    virtual void deviceListChanged(const std::vector<std::string>& lines) = 0;

    // True while a transfer runs or a mode command awaits the box: the
    // console takes no edits then, so none can be overwritten or left unsent.
    virtual void setBusy(bool busy) { (void)busy; }
};

// The TCP endpoint exactly as the user typed it.
struct TcpEndpoint {
    std::string host;
    std::string port;
};

// Where the search may look for the box besides USB.
class LinkEndpoints {
public:
    virtual ~LinkEndpoints() = default;
    // The serial ports to try, in order.
    virtual std::vector<std::string> serialPortNames() = 0;
    // Read each time a TCP connection is started.
    virtual TcpEndpoint tcpEndpoint() = 0;
};

} // namespace kdsp
