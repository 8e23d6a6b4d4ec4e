#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kdsp::measure {

// Pink noise that repeats every `length` samples (a power of two, at least
// 64): the same power in every octave from `lowHz` to `highHz` and none
// outside, with phases drawn from `seed`, scaled to a mean square of
// rms^2. Played in a loop it has no seam, and an analysis frame as long as
// the period sees each bin's exact level. Its peaks stand some 12 dB above
// its rms.
std::vector<float> PeriodicPinkNoise(std::size_t length, int rate, double rms, std::uint32_t seed,
                                     double lowHz = 20.0, double highHz = 20000.0);

} // namespace kdsp::measure
