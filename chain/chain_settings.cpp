/*
 * Turns the flat store of parameter values into ChainSettings in physical units. A Reader looks
 * each setting up in the parameter catalogue under a list of prefixes tried in order, so an output
 * falls back to a shared block's parameter when it has none of its own. Numbers are taken from
 * each parameter's formatted text, so they come out in the unit that text shows. ReadChainSettings
 * reads the music input, then the microphones, then the outputs in the OutputPlaces order, which
 * OutputNames repeats. A setting whose parameter is missing keeps its struct default.
 */
#include "chain/chain_settings.h"

#include "model/parameter_catalogue.h"
#include "model/value_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kdsp::chain {

namespace {

// Where an output's settings live: its own names first, then a block's
// shared ones (the right channel of a pair has no limiter of its own, the
// record output shares one equaliser). "{mode}" stands for sing or disco.
struct OutputPlace {
    std::string_view name;
    std::string_view prefix;
    std::string_view sharedPrefix;
    MusicFeed feed;
};

// The order of this table is the order of ChainSettings::outputs and of OutputNames. An empty
// sharedPrefix means the output has no fallback block.
constexpr std::array<OutputPlace, 8> OutputPlaces{{
    {"main.left", "main.{mode}.left", "", MusicFeed::Left},
    {"main.right", "main.{mode}.right", "main.{mode}.left", MusicFeed::Right},
    {"surround.left", "surround.{mode}.left", "", MusicFeed::Left},
    {"surround.right", "surround.{mode}.right", "surround.{mode}.left", MusicFeed::Right},
    {"center", "center.{mode}", "", MusicFeed::Both},
    {"sub", "sub.{mode}", "", MusicFeed::Both},
    {"record.left", "record.left", "record", MusicFeed::Left},
    {"record.right", "record.right", "record", MusicFeed::Right},
}};

// Only the first "{mode}" is replaced, and a pattern without one comes back unchanged:
// "main.{mode}.left" with "disco" gives "main.disco.left", while "record.left" stays as it is.
std::string WithMode(std::string_view pattern, std::string_view mode) {
    std::string name(pattern);
    if (const auto at = name.find("{mode}"); at != std::string::npos)
        name.replace(at, 6, mode);
    return name;
}

class Reader {
public:
    explicit Reader(const ParameterStore& store) : store_(store) {}

    // The parameter `field` of the first prefix that has it.
    const Parameter* find(std::initializer_list<std::string_view> prefixes,
                          std::string_view field) const {
        for (std::string_view prefix : prefixes) {
            // Skipping empty prefixes lets an output without a shared block pass "" as its second
            // prefix.
            if (prefix.empty())
                continue;
            std::string name(prefix);
            name += '.';
            name += field;
            // Whether a setting exists depends on the catalogue, not on the store. The name is
            // prefix, a dot, then field, so "sub.sing" and "mute" give "sub.sing.mute".
            if (const Parameter* p = Parameters().find(name))
                return p;
        }
        return nullptr;
    }

    int index(const Parameter* p) const {
        // The stored value is truncated to an int and clamped to the parameter's range. `p` must
        // not be null.
        return std::clamp(static_cast<int>(store_.value(p->tag)), p->lower, p->upper);
    }

    std::string text(const Parameter* p) const { return FormatParameter(*p, store_.value(p->tag)); }

    // The value in the unit its text carries; `fallback` for a parameter
    // that does not exist or a text that is no number.
    double number(const Parameter* p, double fallback) const {
        if (p == nullptr)
            return fallback;
        return NumberOfText(p->kind, text(p)).value_or(fallback);
    }

    // A missing parameter counts as off.
    bool on(const Parameter* p) const { return p != nullptr && index(p) != 0; }

    CrossoverSetting crossover(std::initializer_list<std::string_view> prefixes,
                               std::string_view filter) const {
        CrossoverSetting c;
        const std::string type = std::string(filter) + ".type";
        const std::string freq = std::string(filter) + ".freq";
        // Without a type parameter the kind stays 0 (bypass). Without a frequency parameter the hz
        // stays at its 1000 Hz default.
        if (const Parameter* p = find(prefixes, type))
            c.kind = index(p);
        c.hz = number(find(prefixes, freq), c.hz);
        return c;
    }

    FilterSetting filter(std::initializer_list<std::string_view> prefixes) const {
        FilterSetting f;
        // Bands are numbered from 1 and read until the first number that has no type parameter. A
        // band's missing frequency or Q keeps the EqBandSetting default.
        for (int band = 1;; ++band) {
            const std::string stem = "eq." + std::to_string(band) + ".";
            const Parameter* type = find(prefixes, stem + "type");
            if (type == nullptr)
                break;
            EqBandSetting b;
            b.type = index(type);
            b.hz = number(find(prefixes, stem + "freq"), b.hz);
            b.gainDb = number(find(prefixes, stem + "gain"), 0.0);
            const bool shelf = b.type == dsp::LowShelfBand || b.type == dsp::HighShelfBand;
            // Shelf bands take their slope from "shelf_q" and all other types take "q".
            b.q = number(find(prefixes, stem + (shelf ? "shelf_q" : "q")), b.q);
            f.bands.push_back(b);
        }
        f.eqBypassed = on(find(prefixes, "eq.bypass"));
        f.highPass = crossover(prefixes, "hpf");
        f.lowPass = crossover(prefixes, "lpf");
        return f;
    }

    LimiterSetting limiter(std::initializer_list<std::string_view> prefixes) const {
        LimiterSetting l;
        const Parameter* threshold = find(prefixes, "limiter.threshold");
        // Without a threshold the limiter is absent and every other field keeps its default.
        if (threshold == nullptr)
            return l;
        l.present = true;
        l.thresholdDb = number(threshold, 0.0);
        l.attackMs = number(find(prefixes, "limiter.attack"), l.attackMs);
        l.ratio = number(find(prefixes, "limiter.ratio"), l.ratio);
        // The release is a multiple of the attack ("Atk x 4").
        if (const Parameter* release = find(prefixes, "limiter.release")) {
            const std::string t = text(release);
            // The number after the last 'x' is the multiple. For "Atk x 4" with a 2 ms attack, the
            // release is 8 ms. When there is no 'x', or from_chars finds no number, times stays 0
            // and the release keeps its 10 ms default.
            const auto x = t.rfind('x');
            int times = 0;
            if (x != std::string::npos) {
                const char* first = t.data() + x + 1;
                while (first < t.data() + t.size() && *first == ' ')
                    ++first;
                std::from_chars(first, t.data() + t.size(), times);
            }
            if (times > 0)
                l.releaseMs = l.attackMs * times;
        }
        return l;
    }

    MixSetting mix(std::initializer_list<std::string_view> prefixes,
                   std::string_view source) const {
        MixSetting m;
        const std::string stem = "mix." + std::string(source) + ".";
        // The level is in percent, and a missing level reads as 100. So 50 gives 0.5 and a missing
        // one gives 1.0.
        m.level = number(find(prefixes, stem + "level"), 100.0) / 100.0;
        m.inverted = on(find(prefixes, stem + "phase"));
        return m;
    }

private:
    const ParameterStore& store_;
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

double MusicGainDb(const Reader& r) {
    // The source selector's item names the gain ("RCA2" uses
    // music.input.rca2.gain); automatic selection plays the first source.
    const Parameter* firstGain = r.find({"music.input"}, "rca1.gain");
    const Parameter* gain = firstGain;
    // The selector's text is lower-cased into the gain name. When no gain parameter matches that
    // text, the first source's gain is used instead. With neither present, the gain is 0 dB.
    if (const Parameter* source = r.find({"music.input"}, "source")) {
        if (const Parameter* chosen = r.find({"music.input"}, Lower(r.text(source)) + ".gain"))
            gain = chosen;
    }
    return r.number(gain, 0.0);
}

// The master volume bar runs 0..84: the top passes the microphones
// unchanged, each step below it takes half a decibel off, the bottom is
// silence.
double MicVolume(const Reader& r) {
    constexpr double StepDb = 0.5;
    const Parameter* volume = r.find({"system.volume"}, "mic");
    if (volume == nullptr)
        return 1.0;
    const int index = r.index(volume);
    // For example, with the bar's upper end at 84 and the index at 80, the volume is 4 steps down,
    // which is -2 dB or about 0.794 linear.
    if (index == volume->lower)
        return 0.0;
    return std::pow(10.0, -StepDb * (volume->upper - index) / 20.0);
}

} // namespace

std::vector<std::string> OutputNames() {
    std::vector<std::string> names;
    for (const OutputPlace& place : OutputPlaces)
        names.emplace_back(place.name);
    return names;
}

ChainSettings ReadChainSettings(const ParameterStore& store) {
    const Reader r(store);
    ChainSettings s;
    s.musicGainDb = MusicGainDb(r);
    // Only the shared block's bypass and crossovers are used, and its own equaliser bands are
    // dropped. Each channel keeps its own bands.
    const FilterSetting musicShared = r.filter({"music"});
    s.musicLeft = r.filter({"music.left"});
    s.musicRight = r.filter({"music.right"});
    for (FilterSetting* f : {&s.musicLeft, &s.musicRight}) {
        f->eqBypassed = musicShared.eqBypassed;
        f->highPass = musicShared.highPass;
        f->lowPass = musicShared.lowPass;
    }
    s.musicToMainHighPass = r.crossover({"music"}, "main_hpf");

    // Microphones are read from mic1 upward until the first one with no gain parameter. A
    // microphone reads only its own prefix.
    for (int n = 1;; ++n) {
        const std::string mic = "mic" + std::to_string(n);
        const Parameter* gain = r.find({mic}, "gain");
        if (gain == nullptr)
            break;
        MicSetting m;
        m.gainDb = r.number(gain, 0.0);
        m.filter = r.filter({mic});
        m.limiter = r.limiter({mic});
        s.mics.push_back(std::move(m));
    }
    s.micVolume = MicVolume(r);

    const Parameter* modeParameter = r.find({"output"}, "mode");
    // The mode's formatted text is put into the prefixes as it is. Without a mode parameter,
    // "sing" is used.
    const std::string mode = modeParameter != nullptr ? r.text(modeParameter) : "sing";
    for (const OutputPlace& place : OutputPlaces) {
        const std::string own = WithMode(place.prefix, mode);
        const std::string shared = WithMode(place.sharedPrefix, mode);
        OutputSetting o;
        o.name = place.name;
        o.feed = place.feed;
        // The output's own parameter wins over the shared block's for every setting read here.
        o.music = r.mix({own, shared}, "music");
        o.mic = r.mix({own, shared}, "mic");
        o.filter = r.filter({own, shared});
        o.delayMs = r.number(r.find({own, shared}, "delay"), 0.0);
        o.muted = r.on(r.find({own, shared}, "mute"));
        o.limiter = r.limiter({own, shared});
        s.outputs.push_back(std::move(o));
    }
    return s;
}

} // namespace kdsp::chain
