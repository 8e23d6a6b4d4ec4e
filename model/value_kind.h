#pragma once

#include <string_view>

namespace kdsp {

// How a slot index is ranged, stepped, written and parsed. The kinds up to
// AuxLowerLimit keep the numbers the console's value display knows them by;
// the kinds from DeqTrigger on belong to slots whose controls show no value
// of their own (selectors, buttons, volumes) and exist for the parameter
// catalogue and the command line.
enum class ValueKind : int {
    None = 0, // placeholders and the volume read-outs: no range, no text
    BandType = 1,
    Frequency = 2,
    Gain = 3,
    Q = 4,
    InputGain = 5,
    CrossoverFrequency = 6,
    EffectLevel = 8,
    MixLevel = 9,
    EchoRightTime = 10,
    EchoTime = 11,
    ReverbTime = 12,
    OutputThreshold = 14,
    Ratio = 15,
    Release = 16,
    Attack = 17,
    OutputDelay = 18,
    DeqThreshold = 20,
    Pitch = 21,
    MicGain = 22,
    Feedback = 23,
    GateThreshold = 24,
    MicThreshold = 25,
    EchoPreDelay = 26,
    AuxUpperLimit = 27,
    AuxLowerLimit = 28,

    DeqTrigger = 100, // Off, Below, Above
    CrossoverType,    // the 13 high-pass and low-pass filter types
    Switch,           // off, on
    Phase,            // normal, inverted
    InputSource,      // AUTO .. USB
    AuxGainStep,      // 0.2 .. 1.0 dB per step of the auxiliary editors
    OutputMode,       // sing, disco
    Volume,           // plain integers 0..84
    ModeIndex,        // one of the box's 16 modes, shown from 1
    EqReset,          // 1 resets an equaliser
};

// The kind such a number stands for; numbers without a rule
// (7, 13, 19, anything outside 0..28) give None.
ValueKind KindOfHint(int hint);

// A short lower-case name of the kind, for listings ("gain", "q").
std::string_view KindName(ValueKind kind);

} // namespace kdsp
