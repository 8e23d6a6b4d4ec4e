#pragma once

#include "model/parameter_store.h"
#include "sim/mode_bank.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kdsp {

using DeviceId = std::array<std::uint8_t, 4>;

// What a fresh simulated box holds: the console's start-up store set up as
// a box leaves the factory, so that the demo looks like a real box and a
// download visibly changes the console's image:
//   page 0 slot 3, pitch and status byte               5
//   page 0 slot 12, music left band 1 gain             150 (+6.0 dB)
//   page 22 slot 3, first hint page band 1 gain        130 (+2.0 dB)
//   page 25, current volumes (microphone, music, effect) 50, 60, 40, each
//     below its maximum (72, 80, 70) with start volumes 40, 45, 35
//   page 21, auxiliary band gain limits                +6 dB and -6 dB
//   pages 5..7, effect and direct levels               60 %, 100 %
//   pages 8..19, every output in both modes: mix levels, a -4 dBu limiter,
//     a crossover (Main and Center high-passed, Sub low-passed where the
//     Main starts) and two gentle equaliser bands
//   page 30 slot 20, highest input source offered      5 (USB)
ParameterStore BoxStartStore();

// Modes of a fresh box, numbered k = 0..15, each under a name a box would
// carry ("Standard", "KTV", ...; "Flat", "Warm", ... for the hint list):
//   system mode k: BoxStartStore() with page 0 slot 12 = 120 + k and page 30
//     slot 2 = k;
//   hint mode k: the hint pages of BoxStartStore() with page 22 slot 3 =
//     100 + k.
// Every default mode therefore differs from the start store, so a recall
// shows.
ModeBank BoxStartModes();

inline constexpr DeviceId BoxStartDeviceId = {0x12, 0xA4, 0x5C, 0x07};
inline constexpr std::string_view BoxStartPassword = "2468";
inline constexpr std::string_view BoxStartSystemCode = "135790";

} // namespace kdsp
