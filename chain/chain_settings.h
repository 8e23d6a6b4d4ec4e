#pragma once

#include "dsp/band_response.h"
#include "model/parameter_store.h"

#include <string>
#include <vector>

namespace kdsp::chain {

// The settings of the box's processing in physical units, read from a store
// through the parameter catalogue.

struct EqBandSetting {
    dsp::BandTypeCode type = dsp::BypassedBand;
    double hz = 1000.0;
    double q = 1.0; // Q of a peaking band, slope of a shelf
    double gainDb = 0.0;
};

struct CrossoverSetting {
    int kind = 0; // 0: bypass
    double hz = 1000.0;
};

// Equaliser bands, then the high-pass and low-pass filters.
struct FilterSetting {
    std::vector<EqBandSetting> bands;
    bool eqBypassed = false;
    CrossoverSetting highPass;
    CrossoverSetting lowPass;
};

struct LimiterSetting {
    bool present = false;
    double thresholdDb = 0.0; // relative to full scale
    double attackMs = 1.0;
    double releaseMs = 10.0;
    double ratio = 100.0;
};

struct MixSetting {
    double level = 1.0; // linear, 1 at 100 %
    bool inverted = false;
};

// Which music channel an output takes.
enum class MusicFeed { Left, Right, Both };

struct OutputSetting {
    std::string name; // "main.left", "sub", ...
    MusicFeed feed = MusicFeed::Both;
    MixSetting music;
    MixSetting mic;
    FilterSetting filter;
    double delayMs = 0.0;
    bool muted = false;
    LimiterSetting limiter;
};

struct MicSetting {
    double gainDb = 0.0;
    FilterSetting filter;
    LimiterSetting limiter;
};

struct ChainSettings {
    double musicGainDb = 0.0; // the selected source's input gain
    // An equaliser per music channel; both carry the one high-pass and
    // low-pass pair the channels share.
    FilterSetting musicLeft;
    FilterSetting musicRight;
    CrossoverSetting musicToMainHighPass;
    std::vector<MicSetting> mics;
    // The master microphone volume on the sum of the microphones, linear: 1
    // at the top of the volume bar, 0 at its bottom.
    double micVolume = 1.0;
    std::vector<OutputSetting> outputs;
};

ChainSettings ReadChainSettings(const ParameterStore& store);

// The names of the outputs ReadChainSettings gives, in its order.
std::vector<std::string> OutputNames();

} // namespace kdsp::chain
