#pragma once

#include "cli/box_connection.h"
#include "cli/named_values.h"
#include "link/link_engine.h"
#include "link/qt/link_timers.h"
#include "link/qt/qt_client_socket.h"
#include "link/qt/qt_serial_port.h"
#include "model/parameter_model.h"
#include "presets/preset_reader.h"

#include <QObject>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace kdsp::cli {

// Where the box keeps the number of its current system and hint mode
// (system page).
inline constexpr int SystemModeSlot = 2;
inline constexpr int HintModeSlot = 34;

// The link engine under a Qt event loop with the console's surroundings
// replaced by progress lines on stderr: one session connects, downloads and
// then runs the caller's action while online.
class BoxSession : public LinkEvents, public LinkEndpoints {
public:
    BoxSession(const BoxConnection& connection, std::ostream& progress);
    ~BoxSession() override;

    // Searches, links and downloads. True once online; false when the link
    // failed (the box's English message is then on the progress stream).
    bool connect();
    // Puts the values into the store at their store addresses, sends them
    // and waits until the box has acknowledged every write.
    bool write(std::span<const StoredValue> values);
    // Recalls a mode and waits for the reload to finish.
    bool recall(ModeList list, int index);
    // Names the box's current setup as a mode and waits for the box.
    bool storeMode(ModeList list, int index, std::string_view name);
    // Puts a preset file's values into the console's store, uploads the
    // pages of its kind and waits until the link is back online.
    bool upload(PresetKind kind, std::span<const PresetValue> values);
    // Sends the sign-off.
    void close();

    // SIGINT and SIGTERM end the waits above instead of the process; a
    // second signal ends the process.
    void stopOnSignals();
    bool interrupted() const { return interrupted_; }
    // After an interrupt during write(): the values not sent yet are
    // dropped and the one on its way waits for the box's answer, or for
    // the link to give up on it.
    struct StoppedWrites {
        int unsent = 0;      // never left
        int unconfirmed = 0; // sent, not acknowledged: the box may have it
    };
    StoppedWrites stopWriting();
    // After an interrupt during upload(): the upload stops where it is.
    void stopUpload();

    // The same steps without waiting, for callers that run the event loop
    // themselves (many boxes at once): start the search, send values, start
    // an upload; then watch online(), quiet(), onlineCount() and failed().
    void start();
    void sendValues(std::span<const StoredValue> values);
    void startUpload(PresetKind kind, std::span<const PresetValue> values);
    // A recall on a quiet link; the reload it starts ends with one more
    // onlineCount().
    void startRecall(ModeList list, int index);
    // A mode store on a quiet link; false when it cannot be sent. The box's
    // answer ends with followUp() back at LinkState::None and the link online.
    bool startStoreMode(ModeList list, int index, std::string_view name);
    // Mode stores and transfers still to finish.
    LinkState followUp() const { return engine_->followUp(); }
    bool online() const { return engine_->online(); }
    // Online with every write acknowledged.
    bool quiet() const;
    // How often the link went online; an upload or recall ends with one more.
    int onlineCount() const { return onlineCount_; }
    // The link was lost or the box not found.
    bool failed() const { return failed_; }
    // The last transfer percentage shown, -1 before any.
    int percent() const { return lastPercent_; }
    // Why the link failed, naming the box; empty while it has not.
    const std::string& failureReason() const { return failureReason_; }
    // The download after the handshake reads only these pages (see
    // LinkEngine::setLinkUpPages). Before start().
    void readOnlyPages(std::vector<int> pages) { engine_->setLinkUpPages(std::move(pages)); }

    const ParameterStore& store() const { return model_.store(); }
    const LinkTexts& texts() const { return engine_->texts(); }

    // LinkEvents
    void startTimer(LinkTimer timer, int intervalMs) override;
    void stopTimer(LinkTimer timer) override;
    void showLinkStatus(std::string_view chinese, std::string_view english) override;
    void showStatusColour(Rgb) override {}
    void showActivity(LinkActivity) override {}
    void showProgress(int percent, bool visible) override;
    void showPortTried(std::string_view text) override;
    void showPrompt(std::string_view chinese, std::string_view english) override;
    void showMessage(std::string_view text) override;
    void linkOnline() override { ++onlineCount_; }
    void modeStored(ModeList) override {}
    void valueReported(Tag, std::int32_t) override {}
    void deviceIdChanged(std::string_view) override {}
    void addHistoryLine(std::string_view line) override;
    void deviceListChanged(const std::vector<std::string>& lines) override {
        usbDeviceSeen_ = usbDeviceSeen_ || !lines.empty();
    }

    // LinkEndpoints
    std::vector<std::string> serialPortNames() override { return ports_; }
    TcpEndpoint tcpEndpoint() override;

    // The serial ports the system lists, by device path.
    static std::vector<std::string> systemPortNames();

private:
    // Runs the event loop until `done` holds or the link has failed.
    template <typename Done> bool waitFor(Done done);
    bool waitForQuietLink();

    // The model commits through the engine, which is built after it.
    struct EngineSink : CommitSink {
        LinkEngine* engine = nullptr;
        void sendParameter(Tag tag, std::int32_t value) override {
            engine->sendParameter(tag, value);
        }
    };
    struct NoObserver : ModelObserver {
        void musicInputGainEnabled(bool) override {}
        void refreshRequested(int) override {}
    };

    BoxConnection connection_;
    std::ostream& progress_;
    EngineSink sink_;
    NoObserver observer_;
    ParameterStore store_ = StartupStore();
    ParameterModel model_{store_, sink_, observer_};
    std::vector<std::string> ports_;
    int onlineCount_ = 0;
    bool failed_ = false;
    bool interrupted_ = false;
    bool usbDeviceSeen_ = false;
    std::string failureReason_;
    int lastPercent_ = -1;
    std::string lastStatus_;

    std::unique_ptr<QtSerialPort> serial_;
    std::unique_ptr<QtClientSocket> tcp_;
    std::unique_ptr<HidService> hid_;
    std::unique_ptr<LinkTimers> timers_;
    std::unique_ptr<LinkEngine> engine_;
};

} // namespace kdsp::cli
