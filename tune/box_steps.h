#pragma once

namespace kdsp::tune {

// The box's equaliser scales as continuous functions of a fractional
// index, so a fit can move between the steps and land on them at the end.
// At whole indices they give exactly the values the box's tables hold.

inline constexpr int HighestFrequencyIndex = 360; // the last one a band may hold
inline constexpr int HighestQIndex = 100;
inline constexpr int HighestShelfQIndex = 24; // shelves' slope range ends at 1.60
inline constexpr int HighestGainIndex = 180;
inline constexpr int FlatGainIndex = 120; // 0 dB
inline constexpr double GainStepDb = 0.2;

// Hz of a frequency index, between the table's entries geometrically.
double FrequencyAt(double index);
// Q (or a shelf's slope) of a Q index, between entries geometrically.
double QAt(double index);
// dB of a gain index.
double GainAt(double index);

// The fractional index of a value, the inverse of the functions above
// within the tables' ends (clamped outside them).
double FrequencyIndexOf(double hz);
double QIndexOf(double q);
double GainIndexOf(double db);

} // namespace kdsp::tune
