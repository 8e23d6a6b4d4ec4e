/*
 * Implements the `frame` subcommand. `write` and `read` build one value frame from PAGE SLOT VALUE
 * and print it as hex, and `decode` takes hex bytes and prints what the frame decoder makes of
 * them. Decoding uses a fresh ParameterStore and FrameDecoder. For serial and TCP, a StreamFramer
 * first finds the frame boundaries and passes each frame on through FramerToDecoder; USB input is
 * decoded as a single frame. PrintingEvents turns the decoder's callbacks into text lines in a
 * buffer, printed after decoding, and a lost or unfinished frame adds "frame lost" and a failure
 * exit.
 */
#include "cli/cli.h"
#include "link/frame_decoder.h"
#include "link/stream_framer.h"

#include <charconv>
#include <ostream>
#include <sstream>

namespace kdsp::cli {

namespace {

// Both bounds are inclusive, and a text ParseInt refuses fails too.
bool parseInRange(const std::string& text, long long low, long long high, long long& value) {
    return ParseInt(text, value) && value >= low && value <= high;
}

// E.g. "frame write 3 7 1000" builds a write frame for makeTag(3, 7) carrying 1000.
int runBuild(std::uint8_t command, Args args, Streams io) {
    if (args.size() != 3)
        return BadUsage(io, "frame write/read takes PAGE SLOT VALUE");
    long long page = 0, slot = 0, value = 0;
    if (!parseInRange(args[0], 0, 255, page))
        return BadUsage(io, "PAGE must be a whole number 0..255, not '" + args[0] + "'");
    if (!parseInRange(args[1], 0, 255, slot))
        return BadUsage(io, "SLOT must be a whole number 0..255, not '" + args[1] + "'");
    if (!parseInRange(args[2], 0, 65535, value))
        return BadUsage(io, "VALUE must be a whole number 0..65535, not '" + args[2] + "'");
    // Both casts are exact, because page and slot were checked to be 0..255.
    const Tag address = makeTag(static_cast<int>(page), static_cast<int>(slot));
    io.out << FormatHex(BuildValueFrame(command, address, static_cast<std::int32_t>(value)))
           << '\n';
    return ExitOk;
}

// Prints what a decoded block did, one line per effect.
class PrintingEvents : public DecoderEvents {
public:
    explicit PrintingEvents(std::ostream& out) : out_(out) {}

    bool lost() const { return lost_; }

    void acknowledged() override { acknowledged_ = true; }
    void frameLost() override { lost_ = true; }
    void showMessage(std::string_view) override {}
    void pitchChanged(std::int32_t) override {}
    void deviceIdReceived(std::string_view id) override { out_ << "device id " << id << '\n'; }
    // Other stores print as page:slot=value, e.g. "2:5=100". A store of PageMusic slot 3 is left
    // out while a status frame is being decoded.
    void valueStored(int page, int slot, std::int32_t value) override {
        if (page != PageMusic || slot != 3 || !statusFrame_)
            out_ << page << ':' << slot << '=' << value << '\n';
    }
    // The decoder is told no name request is outstanding for any list.
    std::optional<int> outstandingNameRequest(ModeList) const override { return std::nullopt; }

    // Status replies also raise the acknowledge; report them as what they are.
    void decodeFrame(FrameDecoder& decoder, Transport transport, ByteView frame) {
        // A frame counts as a status frame when byte 0 is FrameStart and byte 4 is PageStatus.
        // Clearing acknowledged_ next makes only this frame's acknowledge count.
        statusFrame_ = frame.size() > 4 && frame[0] == FrameStart && frame[4] == PageStatus;
        acknowledged_ = false;
        decoder.decode(transport, frame);
        if (acknowledged_) {
            // A status reply with byte 5 zero and at least 17 bytes prints byte 16 as its status
            // number; any other acknowledge prints "ack".
            if (statusFrame_ && frame[5] == 0 && frame.size() > 16)
                out_ << "status " << int{frame[16]} << '\n';
            else
                out_ << "ack\n";
        }
    }

private:
    std::ostream& out_;
    bool lost_ = false;
    bool acknowledged_ = false;
    bool statusFrame_ = false;
};

// Bridges framer callbacks into PrintingEvents. A bare acknowledge from the framer prints "ack"
// straight to the same buffer.
class FramerToDecoder : public FramerListener {
public:
    FramerToDecoder(PrintingEvents& events, FrameDecoder& decoder, Transport transport,
                    std::ostream& out)
        : events_(events), decoder_(decoder), transport_(transport), out_(out) {}
    void frameReceived(ByteView frame) override {
        events_.decodeFrame(decoder_, transport_, frame);
    }
    void acknowledgeReceived() override { out_ << "ack\n"; }

private:
    PrintingEvents& events_;
    FrameDecoder& decoder_;
    Transport transport_;
    std::ostream& out_;
};

bool parseTransport(const std::string& name, Transport& transport) {
    if (name == "serial")
        transport = Transport::Serial;
    else if (name == "tcp")
        transport = Transport::Tcp;
    else if (name == "usb")
        transport = Transport::Usb;
    else
        return false;
    return true;
}

// Accepts exactly two hex digits in either case; e.g. "F5" gives 245, while "5", "0x5" and "F5G"
// fail.
bool parseHexByte(const std::string& text, std::uint8_t& byte) {
    unsigned value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value, 16);
    if (text.size() != 2 || ec != std::errc() || end != last)
        return false;
    byte = static_cast<std::uint8_t>(value);
    return true;
}

int runDecode(Args args, Streams io) {
    Transport transport = Transport::Serial;
    // --transport is accepted only as the first argument; without it the bytes are read as serial.
    if (!args.empty() && args[0] == "--transport") {
        if (args.size() < 2 || !parseTransport(args[1], transport))
            return BadUsage(io, "--transport takes serial, tcp or usb");
        args = args.subspan(2);
    }
    if (args.empty())
        return BadUsage(io, "frame decode needs the received bytes as hex pairs");
    Bytes block;
    for (const auto& text : args) {
        std::uint8_t byte = 0;
        if (!parseHexByte(text, byte))
            return BadUsage(io, "'" + text + "' is not a hex byte such as F5");
        block.push_back(byte);
    }

    // Fresh, empty state, so everything printed comes only from these bytes.
    ParameterStore store;
    LinkTexts texts;
    std::ostringstream lines;
    PrintingEvents events(lines);
    FrameDecoder decoder(store, texts, events);
    bool incomplete = false;
    if (transport == Transport::Usb) {
        events.decodeFrame(decoder, transport, block);
    } else {
        // A stream carries no frame boundaries; find them as the link does.
        FramerToDecoder listener(events, decoder, transport, lines);
        StreamFramer framer(listener);
        framer.feed(block);
        // A framer not back in its Hunt phase was in the middle of a frame when the bytes ran out.
        incomplete = framer.phase() != StreamFramer::Phase::Hunt;
    }
    // The decoded lines are printed even when a frame was lost, before the failure note.
    io.out << lines.str();
    if (events.lost() || incomplete) {
        io.out << "frame lost\n";
        return ExitFailed;
    }
    // These texts are filled only when the decoded frames carried them.
    if (!texts.devicePassword.empty())
        io.out << "password " << texts.devicePassword << '\n';
    if (!texts.systemCode.empty())
        io.out << "system code " << texts.systemCode << '\n';
    return ExitOk;
}

} // namespace

// The first argument picks the subcommand, and the rest are passed on without it.
int RunFrameCommand(Args args, Streams io) {
    if (args.empty())
        return BadUsage(io, "frame needs write, read or decode");
    const std::string& sub = args[0];
    if (sub == "write")
        return runBuild(CommandWrite, args.subspan(1), io);
    if (sub == "read")
        return runBuild(CommandRead, args.subspan(1), io);
    if (sub == "decode")
        return runDecode(args.subspan(1), io);
    return BadUsage(io, "unknown frame command '" + sub + "'; use write, read or decode");
}

} // namespace kdsp::cli
