/*
 * Tests FrameDecoder by feeding it one received block for a given transport and comparing what it
 * reports and stores against a table of expected results. RecordingEvents turns each decoder
 * callback into a short word in call order, so a case lists its expected events as plain strings.
 * After each block the resulting ParameterStore is compared whole against a fresh store holding
 * only the expected values. Further tests cover status replies, mode-name replies routed by the
 * pending name request, and text commands for password and system code, which land in LinkTexts
 * and leave the store untouched.
 */
#include "hex.h"
#include "link/frame_decoder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kdsp {
namespace {

using test::hex;

// Records every event as a short word so a case can list what it expects.
struct RecordingEvents : DecoderEvents {
    // Compared as a whole vector, so both the order and the number of events matter.
    std::vector<std::string> log;
    // The index the decoder is told a name request is pending for, per list; left empty, no
    // request is pending.
    std::optional<int> systemName, hintName;

    void acknowledged() override { log.push_back("ack"); }
    void frameDecoded(int page, int slot) override {
        log.push_back("frame " + std::to_string(page) + ":" + std::to_string(slot));
    }
    void frameLost() override { log.push_back("lost"); }
    void showMessage(std::string_view text) override { log.push_back("msg " + std::string(text)); }
    void pitchChanged(std::int32_t pitch) override {
        log.push_back("pitch " + std::to_string(pitch));
    }
    void deviceIdReceived(std::string_view id) override { log.push_back("id " + std::string(id)); }
    // Any list other than System is answered with the hint request.
    std::optional<int> outstandingNameRequest(ModeList list) const override {
        return list == ModeList::System ? systemName : hintName;
    }
};

struct Stored {
    int page, slot, value;
};

struct DecodeCase {
    const char* name;
    Transport transport;
    std::string bytes;
    std::vector<std::string> events;
    // Any slot not listed here must still be zero, since the store is compared whole.
    std::vector<Stored> stored; // every non-zero slot afterwards
};

// The loss prompt for a frame cut short, shown on serial and TCP alike.
const std::string Short = "msg 数据包丢失数据";
// The loss prompt with the checksum note; in the table only USB gives it, while TCP reports a bad
// checksum with "lost" alone.
const std::string BadSum = "msg 数据包丢失数据 校验字不正确！";

// A block whose first byte starts neither a frame nor an ack gives no event at all, while a frame
// that fails its length or checksum always gives "lost". For the command page and status page the
// frame event is reported even where no value is stored.
const DecodeCase DecodeCases[] = {
    {"two values",
     Transport::Serial,
     "F5 C0 08 B0 03 10 34 12 78 56 CC",
     {"frame 3:16"},
     {{3, 16, 0x1234}, {3, 17, 0x5678}}},
    {"two values over tcp",
     Transport::Tcp,
     "F5 C0 08 B0 03 10 34 12 78 56 CC",
     {"frame 3:16"},
     {{3, 16, 0x1234}, {3, 17, 0x5678}}},
    {"no values is still a frame", Transport::Tcp, "F5 C0 04 B0 03 10 B8", {"frame 3:16"}, {}},
    {"odd payload byte is ignored",
     Transport::Serial,
     "F5 C0 07 B0 03 10 34 12 78 76",
     {"frame 3:16"},
     {{3, 16, 0x1234}}},
    {"values past slot 164 are dropped",
     Transport::Serial,
     "F5 C0 08 B0 03 A4 01 00 02 00 4F",
     {"frame 3:164"},
     {{3, 164, 1}}},
    {"usb report judged on its frame",
     Transport::Usb,
     "F5 C0 06 B0 05 07 09 00 BA AA BB 00 00 00 00 00 00 00 00 00 00",
     {"frame 5:7"},
     {{5, 7, 9}}},
    {"ack over usb", Transport::Usb, "EE BB 00 00", {"ack"}, {}},
    {"ack AA over tcp", Transport::Tcp, "EE AA", {"ack"}, {}},
    {"ack CC over tcp", Transport::Tcp, "EE CC", {"ack"}, {}},
    {"unknown ack is dropped", Transport::Tcp, "EE 12", {}, {}},
    {"lone EE is dropped", Transport::Tcp, "EE", {}, {}},
    {"other first byte is dropped", Transport::Usb, "00 F5 C0", {}, {}},
    {"empty block", Transport::Tcp, "", {}, {}},
    {"short frame", Transport::Tcp, "F5 C0 08 B0 03", {"lost", Short}, {}},
    {"short frame over serial", Transport::Serial, "F5 C0 08 B0 03", {"lost", Short}, {}},
    {"bad checksum over tcp is silent",
     Transport::Tcp,
     "F5 C0 08 B0 03 10 34 12 78 56 CD",
     {"lost"},
     {}},
    {"bad checksum over usb is reported",
     Transport::Usb,
     "F5 C0 08 B0 03 10 34 12 78 56 CD 00",
     {"lost", BadSum},
     {}},
    {"frame a byte short of its length reads nothing past it",
     Transport::Tcp,
     "F5 C0 08 B0 03 10 34 12 78 56",
     {"lost"},
     {}},
    {"length below 4", Transport::Usb, "F5 C0 02 B0 03 10 00 00 00", {"lost"}, {}},
    // Two frames in one block: the last byte is taken as the checksum.
    {"coalesced frames fail the checksum",
     Transport::Tcp,
     "F5 C0 06 B0 05 07 09 00 BA F5 C0 06 B0 05 07 09 00 BA",
     {"lost"},
     {}},
    {"command page value",
     Transport::Serial,
     "F5 C0 06 B0 1E 02 05 00 CA",
     {"frame 30:2"},
     {{30, 2, 5}}},
    {"command slot above 0x30 ignored",
     Transport::Serial,
     "F5 C0 06 B0 1E 31 05 00 F9",
     {"frame 30:49"},
     {}},
    {"upload echo ignored", Transport::Serial, "F5 C0 06 B0 1E 0F 05 00 D7", {"frame 30:15"}, {}},
    {"value for page above 30 dropped",
     Transport::Serial,
     "F5 C0 06 B0 20 02 05 00 CC",
     {"frame 32:2"},
     {}},
    {"status poll reply",
     Transport::Serial,
     "F5 C0 10 B0 30 00 00 00 00 00 00 00 00 00 00 00 09 00 DE",
     {"frame 48:0", "ack", "pitch 9"},
     {{0, 3, 9}}},
    {"status reply without byte 16",
     Transport::Serial,
     "F5 C0 06 B0 30 00 00 00 D5",
     {"frame 48:0", "ack"},
     {}},
    {"status reply of another slot",
     Transport::Serial,
     "F5 C0 10 B0 30 01 00 00 00 00 00 00 00 00 00 00 09 00 DF",
     {"frame 48:1", "ack"},
     {}},
    {"device id",
     Transport::Tcp,
     "F5 C0 08 B0 1E 40 0A BC 12 EF CA",
     {"frame 30:64", "id 0ABC12EF"},
     {}},
};

// Each case gets a new store, texts and recorder, so no case sees another's state.
TEST(FrameDecoder, DecodesBlocks) {
    for (const auto& c : DecodeCases) {
        ParameterStore store;
        LinkTexts texts;
        RecordingEvents events;
        FrameDecoder decoder(store, texts, events);

        // The case's bytes, written as hex text, go in as one received block.
        decoder.decode(c.transport, hex(c.bytes));

        EXPECT_EQ(events.log, c.events) << c.name;
        ParameterStore expected;
        for (const auto& s : c.stored)
            expected.setValue(s.page, s.slot, s.value);
        // The expected store starts empty and gets only the listed values.
        EXPECT_EQ(store, expected) << c.name;
    }
}

// The store already holds the pitch this status reply carries, so the reply still acknowledges but
// reports no pitch change; the table case with an empty store logs "pitch 9".
TEST(FrameDecoder, StatusWithTheStoredPitchChangesNothingOnScreen) {
    ParameterStore store;
    store.setValue(PageMusic, 3, 9);
    LinkTexts texts;
    RecordingEvents events;
    FrameDecoder(store, texts, events)
        .decode(Transport::Serial, hex("F5 C0 10 B0 30 00 00 00 00 00 00 00 00 00 00 00 09 00 DE"));
    EXPECT_EQ(events.log, (std::vector<std::string>{"frame 48:0", "ack"}));
}

// The name goes to whichever index is pending for its list, not to the slot the reply names.
TEST(FrameDecoder, ModeNamesGoToTheOutstandingRequest) {
    ParameterStore store;
    LinkTexts texts;
    RecordingEvents events;
    FrameDecoder decoder(store, texts, events);
    // Builds a read reply for a system-page slot whose payload is the name's bytes.
    const auto nameReply = [](int slot, const std::string& name) {
        return BuildBlockFrame(CommandRead, makeTag(PageSystem, slot),
                               Bytes(name.begin(), name.end()));
    };

    events.systemName = 4;
    // Twenty-five letters come back cut to the first twenty.
    decoder.decode(Transport::Serial, nameReply(0x00, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
    events.hintName = 15;
    // The four bytes that are not printable ASCII each become one '?'.
    decoder.decode(Transport::Serial, nameReply(0x20, "K\xe6\xad\x8c\x01~"));
    events.hintName.reset();
    // With no hint request pending, this reply changes no name.
    decoder.decode(Transport::Serial, nameReply(0x20, "nobody asked"));

    EXPECT_EQ(texts.systemModeNames[4], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(texts.hintModeNames[15], "K????~");
    // Only index 15 received a name; every lower hint index stays empty.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(texts.hintModeNames[static_cast<std::size_t>(i)], "");
}

// Text commands fill the password and system code in LinkTexts; the store stays empty.
TEST(FrameDecoder, KeepsPasswordAndSystemCode) {
    ParameterStore store;
    LinkTexts texts;
    RecordingEvents events;
    FrameDecoder decoder(store, texts, events);
    decoder.decode(Transport::Usb, BuildTextCommand(command::DevicePassword, "4321"));
    decoder.decode(Transport::Usb, BuildTextCommand(command::SystemCode, "654321"));
    EXPECT_EQ(texts.devicePassword, "4321");
    EXPECT_EQ(texts.systemCode, "654321");
    EXPECT_EQ(store, ParameterStore{});
}

} // namespace
} // namespace kdsp
