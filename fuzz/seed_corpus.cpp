// Writes seed inputs for the fuzz targets from what the console and the box
// really produce: preset files of both kinds as the console's writer makes
// them, and the box's replies to each kind of request the console sends.
//   kdsp_fuzz_seeds DIR  ->  DIR/<target>/<seed> for every target
#include "link/frame_codec.h"
#include "presets/preset_format.h"
#include "sim/box_defaults.h"
#include "sim/box_simulator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kdsp;
namespace fs = std::filesystem;

// Creates the folder and any parents first, with errors caught by the error_code rather than
// thrown. A folder that cannot be made shows up as a stream that fails to open, so the returned
// bool covers both steps. The bytes are written unchanged in binary mode.
bool writeSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes eight seeds: each of the two targets gets both stores (the startup defaults and the box's
// start values), each encoded once as a whole setup (.Nddt) and once as a hint equaliser preset
// (.EQdt).
bool presetSeeds(const fs::path& root) {
    struct Store {
        const char* name;
        ParameterStore store;
    };
    const Store stores[] = {{"startup", StartupStore()}, {"box", BoxStartStore()}};
    bool ok = true;
    for (const char* target : {"preset_reader_fuzz", "preset_structure_fuzz"}) {
        for (const Store& s : stores) {
            // The `&=` keeps the loop going after a failed write, so every seed is still attempted
            // and the result is false if any one failed.
            ok &= writeSeed(root / target, std::string(s.name) + ".Nddt",
                            EncodePresetFile(PresetKind::WholeSetup, s.store));
            ok &= writeSeed(root / target, std::string(s.name) + ".EQdt",
                            EncodePresetFile(PresetKind::HintEq, s.store));
        }
    }
    return ok;
}

// What a box on a stream sends back for `request`, as one input.
std::string reply(const Bytes& request) {
    // A fresh simulator for each request means no request's reply depends on the state an earlier
    // request left behind. The chunks are joined because the framer target takes one byte stream.
    BoxSimulator box(Transport::Tcp);
    box.receive(request);
    std::string bytes;
    for (const Bytes& chunk : box.takeOutput())
        bytes.append(chunk.begin(), chunk.end());
    return bytes;
}

// Each request is built the way the console builds it, but the seed is the box's reply to that
// request, not the request itself. Each seed is named after its request.
bool frameSeeds(const fs::path& root) {
    const fs::path folder = root / "framer_decoder_fuzz";
    // Payload shared by the two name reads below.
    const std::uint8_t nameRequest[] = {3, 0};
    const struct {
        const char* name;
        Bytes request;
    } requests[] = {
        {"connect", BuildValueFrame(CommandWrite, command::Connection, command::ConnectValue)},
        {"poll", BuildValueFrame(CommandRead, command::BlockRequest, command::StatusPollValue)},
        {"music_page", BuildValueFrame(CommandRead, command::BlockRequest, PageMusic)},
        {"volume_page", BuildValueFrame(CommandRead, command::BlockRequest, PageVolume)},
        {"system_name", BuildBlockFrame(CommandRead, command::SystemModeName, nameRequest)},
        {"hint_name", BuildBlockFrame(CommandRead, command::HintModeName, nameRequest)},
        {"password", BuildBlockFrame(CommandRead, command::DevicePassword, {})},
        {"device_id", BuildBlockFrame(CommandRead, makeTag(PageSystem, 0x15), {})},
        {"write", BuildValueFrame(CommandWrite, makeTag(PageMusic, 3), 9)},
    };
    bool ok = true;
    for (const auto& r : requests)
        ok &= writeSeed(folder, r.name, reply(r.request));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kdsp_fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    // If the preset seeds fail, the frame seeds are not attempted. Exit code 2 is bad usage, 1 is
    // a failed write and 0 is success.
    if (!presetSeeds(root) || !frameSeeds(root)) {
        std::fprintf(stderr, "kdsp_fuzz_seeds: cannot write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
