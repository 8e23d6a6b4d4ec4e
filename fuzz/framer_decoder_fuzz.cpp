// Feeds arbitrary bytes through the stream framer and the decoder, and
// straight into the decoder as a USB report, checking that every write lands
// inside the 31 x 165 store. The framer also gets the input many times over
// in one piece, as a flooding peer would send it: work that grows faster
// than the input shows as a time-out, and it may never hold more than its
// bound. Inputs may be up to 1 MiB.
#include "link/frame_decoder.h"
#include "link/stream_framer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace kdsp;

class CheckingEvents : public DecoderEvents {
public:
    void acknowledged() override {}
    void frameLost() override {}
    void showMessage(std::string_view) override {}
    void pitchChanged(std::int32_t) override {}
    void deviceIdReceived(std::string_view id) override {
        if (id.size() != 8)
            std::abort();
    }
    void valueStored(int page, int slot, std::int32_t value) override {
        if (!PageTable::contains(page, slot) || value < 0 || value > 0xFFFF)
            std::abort();
    }
    std::optional<int> outstandingNameRequest(ModeList) const override { return 3; }
};

class Feeder : public FramerListener {
public:
    Feeder(FrameDecoder& decoder, Transport transport) : decoder_(decoder), transport_(transport) {}
    void frameReceived(ByteView frame) override {
        checkHeld();
        decoder_.decode(transport_, frame);
    }
    void acknowledgeReceived() override { checkHeld(); }
    const StreamFramer* framer = nullptr;

private:
    void checkHeld() const {
        if (framer && framer->heldBytes() > StreamFramer::MaxHeldBytes)
            std::abort();
    }
    FrameDecoder& decoder_;
    Transport transport_;
};

constexpr std::size_t FloodCopies = 64;

void checkTexts(const LinkTexts& texts) {
    for (const auto* list : {&texts.systemModeNames, &texts.hintModeNames})
        for (const auto& name : *list)
            if (name.size() > 20)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    ParameterStore store;
    LinkTexts texts;
    CheckingEvents events;
    FrameDecoder decoder(store, texts, events);

    for (Transport transport : {Transport::Serial, Transport::Tcp}) {
        Feeder feeder(decoder, transport);
        StreamFramer framer(feeder);
        feeder.framer = &framer;
        // Split the input in two so partial frames carry across feeds.
        const std::size_t half = size / 2;
        framer.feed(bytes.first(half));
        framer.feed(bytes.subspan(half));
    }
    if (size > 0 && size <= (1u << 16)) {
        Bytes flood(size * FloodCopies);
        for (std::size_t copy = 0; copy < FloodCopies; ++copy)
            std::memcpy(flood.data() + copy * size, data, size);
        Feeder feeder(decoder, Transport::Serial);
        StreamFramer framer(feeder);
        feeder.framer = &framer;
        framer.feed(flood);
        if (framer.heldBytes() > StreamFramer::MaxHeldBytes)
            std::abort();
    }
    decoder.decode(Transport::Usb, bytes);
    decoder.decode(Transport::Tcp, bytes);
    checkTexts(texts);
    return 0;
}

// Floods need room: unless told otherwise, inputs may grow to 1 MiB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=1048576";
    for (int i = 0; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return 0;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, maxLen);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}
