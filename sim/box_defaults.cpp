#include "sim/box_defaults.h"

#include <array>
#include <string>

namespace kdsp {

namespace {

constexpr int PitchSlot = 3;
constexpr int MusicBand1Gain = 12;
constexpr int HintBand1Gain = 3;
constexpr int HighestSourceSlot = 20;
constexpr int GainZeroDb = 120;
constexpr int HintModeGainBase = 100;

// Crossover type list positions and frequency indices (1/36 octave).
constexpr int Butterworth12 = 3;
constexpr int LinkwitzRiley24 = 9;
constexpr int Hz24 = 10;
constexpr int Hz79 = 72;
constexpr int Hz99 = 84;

// Slots of an output page.
constexpr int MusicLevel = 0, MicLevel = 2, EchoLevel = 4, Echo2Level = 6, ReverbLevel = 8;
constexpr int LimiterThreshold = 12;
constexpr int HighPassType = 16, HighPassFrequency = 17, LowPassType = 18, LowPassFrequency = 19;

// One output: its mix, crossover and the bands that differ from flat.
struct OutputSetup {
    int firstPage, lastPage;   // both modes, left and right
    std::array<int, 5> levels; // music, microphone, echo A, echo B, reverb (percent)
    int highPassType, highPassFrequency;
    int lowPassType, lowPassFrequency;
    std::array<std::pair<int, int>, 2> bandGains; // (band, gain step)
};

constexpr int Open = 360;
constexpr std::array<OutputSetup, 4> Outputs = {{
    // Main: full range above the sub, a little warmth, a touch less presence.
    {PageMain,
     PageMain + 3,
     {100, 100, 70, 50, 60},
     LinkwitzRiley24,
     Hz79,
     0,
     Open,
     {{{2, 130}, {7, 112}}}},
    {PageSurround,
     PageSurround + 3,
     {80, 60, 70, 50, 80},
     Butterworth12,
     Hz99,
     0,
     Open,
     {{{2, 125}, {8, 115}}}},
    {PageCenter,
     PageCenter + 1,
     {60, 100, 50, 40, 40},
     LinkwitzRiley24,
     Hz99,
     0,
     Open,
     {{{5, 125}, {9, 115}}}},
    // Sub: the low end only, below the Main's crossover.
    {PageSub,
     PageSub + 1,
     {100, 0, 0, 0, 20},
     Butterworth12,
     Hz24,
     LinkwitzRiley24,
     Hz79,
     {{{1, 135}, {3, 115}}}},
}};

// Page 25: current, maximum and start volume of microphone, music and effect.
constexpr std::array<int, 9> Volumes = {50, 60, 40, 72, 80, 70, 40, 45, 35};

// Page 21 slots 31..42: upper and lower gain limits of the six auxiliary
// bands, +6 dB and -6 dB.
constexpr int AuxLimitsSlot = 31;
constexpr int AuxUpperLimit = 150, AuxLowerLimit = 90;

constexpr std::array<std::string_view, ModesPerList> SystemModeNames = {
    "Standard", "KTV",  "Banquet", "Disco", "Concert", "Speech", "Cinema",  "Ballad",
    "Rock",     "Jazz", "Pop",     "Duet",  "Bar",     "Lounge", "Outdoor", "Night"};
constexpr std::array<std::string_view, ModesPerList> HintModeNames = {
    "Flat", "Warm",   "Bright", "Vocal",  "Bass boost", "Treble", "Loudness", "Soft",
    "Live", "Studio", "Radio",  "Smooth", "Deep",       "Clear",  "Punch",    "Night"};

void setUpOutputs(ParameterStore& store) {
    for (const OutputSetup& output : Outputs) {
        for (int page = output.firstPage; page <= output.lastPage; ++page) {
            const std::array<int, 5> levelSlots = {MusicLevel, MicLevel, EchoLevel, Echo2Level,
                                                   ReverbLevel};
            for (std::size_t i = 0; i < levelSlots.size(); ++i)
                store.setValue(page, levelSlots[i], output.levels[i]);
            store.setValue(page, LimiterThreshold, 30); // -4 dBu
            store.setValue(page, HighPassType, output.highPassType);
            store.setValue(page, HighPassFrequency, output.highPassFrequency);
            store.setValue(page, LowPassType, output.lowPassType);
            store.setValue(page, LowPassFrequency, output.lowPassFrequency);
            for (const auto& [band, gain] : output.bandGains)
                store.setValue(page, bandSlot(page, band) + BandGain, gain);
        }
    }
}

void setUpEffects(ParameterStore& store) {
    // Effect and direct level of both echoes and the reverb.
    for (int page : {PageEcho, PageEcho2, PageReverb}) {
        store.setValue(page, 0, 60);
        store.setValue(page, 2, 100);
    }
}

} // namespace

ParameterStore BoxStartStore() {
    ParameterStore store = StartupStore();
    store.setValue(PageMusic, PitchSlot, 5);
    store.setValue(PageMusic, MusicBand1Gain, 150);
    store.setValue(PageHint, HintBand1Gain, 130);
    for (std::size_t i = 0; i < Volumes.size(); ++i)
        store.setValue(PageVolume, static_cast<int>(i), Volumes[i]);
    for (int pair = 0; pair < 6; ++pair) {
        store.setValue(PageAux, AuxLimitsSlot + 2 * pair, AuxUpperLimit);
        store.setValue(PageAux, AuxLimitsSlot + 2 * pair + 1, AuxLowerLimit);
    }
    setUpOutputs(store);
    setUpEffects(store);
    store.setValue(PageSystem, HighestSourceSlot, 5);
    return store;
}

ModeBank BoxStartModes() {
    ModeBank bank;
    ParameterStore system = BoxStartStore();
    ParameterStore hint = BoxStartStore();
    for (int k = 0; k < ModesPerList; ++k) {
        const auto i = static_cast<std::size_t>(k);
        system.setValue(PageMusic, MusicBand1Gain, GainZeroDb + k);
        system.setValue(PageSystem, ModeBank::recalledModeSlot(ModeList::System), k);
        bank.store(ModeList::System, k, system, SystemModeNames[i]);
        hint.setValue(PageHint, HintBand1Gain, HintModeGainBase + k);
        bank.store(ModeList::Hint, k, hint, HintModeNames[i]);
    }
    return bank;
}

} // namespace kdsp
