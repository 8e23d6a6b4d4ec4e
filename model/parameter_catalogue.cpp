/*
 * Builds, once, the list of named parameters: each entry ties a dotted name to a store tag, a
 * value kind with its range, a bilingual caption, and the view tag of the control that shows it.
 * The add* functions feed a Builder in block order. The constructor then stable-sorts the entries
 * by tag and indexes them by name and by tag. find, match and GlobMatches look entries up, and
 * FormatParameter turns a value into text within the entry's range.
 */
#include "model/parameter_catalogue.h"

#include "model/slot_rows.h"

#include <algorithm>
#include <climits>

namespace kdsp {

namespace {

using enum ValueKind;

// Block, channel and mode copied onto every entry a call adds; empty where a block has no channel
// or mode.
struct Where {
    std::string block;
    std::string channel;
    std::string mode;
};

// Names and captions of an equaliser band's five slots, by offset.
struct BandPart {
    std::string_view name;
    ValueKind kind;
    const char* chinese;
    const char* english;
    int bandType; // the type whose Q slot this is, for the Q range
};
// Indexed by offset from a band's first slot. bandType 1 and 2 set the Q context for the peaking
// and shelf Q slots, and bandContext reads bandType < 2 as the BYPSS or PEQ case.
constexpr BandPart BandParts[SlotsPerBand] = {
    {"type", BandType, "类型", "Type", 0}, {"freq", Frequency, "频率", "Freq", 0},
    {"gain", Gain, "增益", "Gain", 0},     {"q", Q, "Q", "Q", 1},
    {"shelf_q", Q, "搁架Q", "Shelf Q", 2},
};

// The auxiliary page names its bands bass, middle and treble.
constexpr const char* AuxBandChinese[] = {"低音", "中音", "高音"};
constexpr const char* AuxBandEnglish[] = {"Bass", "Mid", "Treble"};

// Reset numbers 0..18 of page 26 and the equaliser each one resets.
constexpr std::string_view ResetNames[] = {
    "music.left",    "music.right",    "deq",    "mic1",      "mic2",
    "echo_a",        "echo_b",         "reverb", "main.left", "main.right",
    "surround.left", "surround.right", "center", "sub",       "record",
    "hint1",         "hint2",          "hint3",  "aux",
};

// One output channel in one mode: its store page, naming parts, and the captions of its delay and
// mute.
struct Output {
    int page;
    std::string_view block;
    std::string_view channel;
    std::string_view mode;
    Bilingual delay;
    Bilingual mute;
    // Set for left, center and sub entries; false for right channels.
    bool holdsLimiter;
    int rightViewPage; // the view page of its delay and mute controls
};

// For each mode (sing, then disco) lists main left and right, surround left and right, center and
// sub: six entries per mode, twelve in all. Left pages are base + mode and right pages base + 2 +
// mode, so main disco right is PageMain + 3.
std::vector<Output> outputs() {
    std::vector<Output> list;
    const char* modes[] = {"sing", "disco"};
    for (int m = 0; m < 2; ++m) {
        for (int pair = 0; pair < 2; ++pair) {
            const int base = pair == 0 ? PageMain : PageSurround;
            const std::string_view block = pair == 0 ? "main" : "surround";
            list.push_back({base + m,
                            block,
                            "left",
                            modes[m],
                            {"左声道延时", "Left Delay"},
                            {"左静音", "L Mute"},
                            true,
                            PageMain});
            list.push_back({base + 2 + m,
                            block,
                            "right",
                            modes[m],
                            {"右声道延时", "Right Delay"},
                            {"右静音", "R Mute"},
                            false,
                            base + 2});
        }
        list.push_back({PageCenter + m,
                        "center",
                        "",
                        modes[m],
                        {"中置延时", "Center Delay"},
                        {"中置静音", "Cen Mute"},
                        true,
                        PageMain});
        list.push_back({PageSub + m,
                        "sub",
                        "",
                        modes[m],
                        {"超低延时", "SUB Delay"},
                        {"超低静音", "SUB Mute"},
                        true,
                        PageMain});
    }
    return list;
}

// Joins with a dot only when both parts are non-empty: join("main", "sing") is "main.sing", and
// join("center.sing", "") is "center.sing".
std::string join(std::string_view a, std::string_view b) {
    std::string out(a);
    if (!a.empty() && !b.empty())
        out += '.';
    out += b;
    return out;
}

class Builder {
public:
    explicit Builder(std::vector<Parameter>& entries) : entries_(entries) {}

    // The limits start as the kind's own, found by limiting INT_MIN and INT_MAX with a default
    // context. The returned reference points into entries_ and is invalidated by the next add, so
    // callers must set extra fields at once.
    Parameter& add(std::string name, Tag tag, ValueKind kind, Tag viewTag, Bilingual caption,
                   const Where& where) {
        Parameter p;
        p.name = std::move(name);
        p.tag = tag;
        p.kind = kind;
        p.lower = LimitValue(kind, INT_MIN, p.context);
        p.upper = LimitValue(kind, INT_MAX, p.context);
        p.caption = std::move(caption);
        p.viewTag = viewTag;
        p.block = where.block;
        p.channel = where.channel;
        p.mode = where.mode;
        entries_.push_back(std::move(p));
        return entries_.back();
    }

    void rows(std::span<const SlotRow> rows, std::string_view prefix, int page, int viewPage,
              const Where& where) {
        for (const SlotRow& row : rows) {
            Parameter& p = add(join(prefix, row.name), makeTag(page, row.slot), row.kind,
                               makeTag(viewPage, row.slot), {row.chinese, row.english}, where);
            // A negative row.upper keeps the kind's upper limit; otherwise the row narrows it.
            if (row.upper >= 0)
                p.upper = row.upper;
        }
    }

    // One band's five slots: `prefix`.type, .freq, .gain, .q, .shelf_q.
    void band(std::string_view prefix, int page, int viewPage, int b, const Where& where,
              const Bilingual& stem) {
        // Looked up separately on the store page and on the view page, so each tag follows its own
        // page's band layout.
        const int first = bandSlot(page, b);
        const int viewFirst = bandSlot(viewPage, b);
        for (int offset = 0; offset < SlotsPerBand; ++offset) {
            const BandPart& part = BandParts[offset];
            Parameter& p =
                add(join(prefix, part.name), makeTag(page, first + offset), part.kind,
                    makeTag(viewPage, viewFirst + offset),
                    {stem.chinese + part.chinese, stem.english + " " + part.english}, where);
            p.band = b + 1;
            bandContext(p, part, page);
        }
    }

    // Bands 1..count under `prefix`.N.
    void bands(std::string_view prefix, int page, int viewPage, int count, const Where& where) {
        for (int b = 0; b < count; ++b) {
            const std::string n = std::to_string(b + 1);
            // Band 3 under "music.left.eq" yields names such as "music.left.eq.3.gain".
            band(join(prefix, n), page, viewPage, b, where, {"均衡" + n, "EQ " + n});
        }
    }

    void eqPass(std::string_view prefix, int page, int viewPage, const Where& where) {
        // The bypass switch sits in the slot just before the page's first band slot.
        const int slot = FirstBandSlot[static_cast<std::size_t>(page)] - 1;
        add(join(prefix, "eq.bypass"), makeTag(page, slot), Switch, makeTag(viewPage, slot),
            {"EQ pass", "EQ pass"}, where);
    }

private:
    void bandContext(Parameter& p, const BandPart& part, int page) {
        if (part.kind == Q) {
            p.context.bandType = part.bandType;
            // The Q upper limit depends on the band type, so it is recomputed after the context is
            // set.
            p.upper = LimitValue(Q, INT_MAX, p.context);
            p.rangeNote = part.bandType < 2 ? "used while the band type is BYPSS or PEQ"
                                            : "used while the band type is LSEQ or HSEQ";
        }
        if (part.kind != Gain)
            return;
        if (page == PageDeq) {
            // Dynamic-equaliser gains get a context lower bound of 60, and their lower limit is
            // recomputed from it.
            p.context.gainLower = 60;
            p.lower = LimitValue(Gain, INT_MIN, p.context);
        }
        if (page == PageAux) {
            // Strips the last name part: "aux.music.1.gain" gives "aux.music.1", so the note names
            // that band's gain_min and gain_max entries.
            const std::string band = p.name.substr(0, p.name.rfind('.'));
            p.rangeNote =
                "within " + band + ".gain_min .. " + band + ".gain_max; steps by aux.gain_step";
        }
    }

    std::vector<Parameter>& entries_;
};

void addMusic(Builder& b) {
    const Where music{"music", "", ""};
    const struct {
        int slot;
        int source;
        std::string_view name;
    } inputs[] = {{0, 1, "rca1"}, {1, 2, "rca2"}, {2, 3, "opti"}, {93, 4, "blue"}, {94, 5, "usb"}};
    // Five input gains, stored in music slots 0, 1, 2, 93 and 94 for input sources 1..5; all share
    // the view tag of music slot 0.
    for (const auto& input : inputs) {
        const InputSourceText& text = InputSources()[static_cast<std::size_t>(input.source)];
        b.add(join(join("music.input", input.name), "gain"), makeTag(PageMusic, input.slot),
              InputGain, makeTag(PageMusic, 0),
              {std::string(text.chineseVolumeLabel), std::string(text.englishVolumeLabel)}, music);
    }
    b.rows(MusicRows, "music", PageMusic, PageMusic, music);
    b.add("music.link", makeTag(PageMusic, 8), Switch, makeTag(PageMusic, 8), {"同步", "SYNC"},
          music);
    b.eqPass("music", PageMusic, PageMusic, music);
    b.bands("music.left.eq", PageMusic, PageMusic, 15, {"music", "left", ""});
    // Right-channel bands are stored on PageMusicRight but shown through the music page's
    // controls.
    b.bands("music.right.eq", PageMusicRight, PageMusic, 15, {"music", "right", ""});

    // With an empty prefix, the output-selection names come from the rows alone, under block
    // "output".
    b.rows(OutputSelectRows, "", PageMusic, PageMusic, {"output", "", ""});
}

void addDynamicEq(Builder& b) {
    const Where where{"deq", "", ""};
    for (int s = 1; s <= 3; ++s) {
        const std::string n = std::to_string(s);
        const std::string prefix = "deq." + n;
        const Bilingual stem{"动态均衡" + n, "Dynamic EQ " + n};
        // Sections start at slots 0, 10 and 20; band s-1 is the section's single band.
        const int base = 10 * (s - 1);
        // The trigger buttons sit under the section's title.
        b.add(prefix + ".trigger", makeTag(PageDeq, base + 1), DeqTrigger,
              makeTag(PageDeq, base + 1), stem, where);
        b.band(prefix + ".eq", PageDeq, PageDeq, s - 1, where, stem);
        for (SlotRow shifted : DeqDetectorRows) {
            // Each detector row is copied, moved into its section's slot range and added on its
            // own, because rows takes a span.
            shifted.slot += base;
            b.rows({&shifted, 1}, prefix, PageDeq, PageDeq, where);
        }
    }
}

void addMicrophones(Builder& b) {
    for (int page : {PageMic1, PageMic2}) {
        const std::string block = page == PageMic1 ? "mic1" : "mic2";
        const Where where{block, "", ""};
        // Both microphone pages are viewed through PageMic1; the shared link switch is added only
        // once, under block "mic".
        b.rows(MicRows, block, page, PageMic1, where);
        if (page == PageMic1)
            b.add("mic.link", makeTag(PageMic1, 13), Switch, makeTag(PageMic1, 13),
                  {"同步", "SYNC"}, {"mic", "", ""});
        b.eqPass(block, page, PageMic1, where);
        b.bands(block + ".eq", page, PageMic1, 20, where);
    }
}

void addEffects(Builder& b) {
    for (int page : {PageEcho, PageEcho2}) {
        const std::string block = page == PageEcho ? "echo_a" : "echo_b";
        const Where where{block, "", ""};
        // Echo B is viewed through echo A's page.
        b.rows(EchoRows, block, page, PageEcho, where);
        b.eqPass(block, page, PageEcho, where);
        b.bands(block + ".eq", page, PageEcho, 7, where);
    }
    const Where reverb{"reverb", "", ""};
    b.rows(ReverbRows, "reverb", PageReverb, PageReverb, reverb);
    b.eqPass("reverb", PageReverb, PageReverb, reverb);
    b.bands("reverb.eq", PageReverb, PageReverb, 7, reverb);
}

void addOutputs(Builder& b) {
    for (const Output& out : outputs()) {
        const Where where{std::string(out.block), std::string(out.channel), std::string(out.mode)};
        const std::string prefix = join(join(out.block, out.mode), out.channel);
        b.rows(MixRows, prefix, out.page, PageMain, where);
        // Delay and mute are at slots 10 and 11 of each store page; their view tag uses
        // rightViewPage, which is the pair's right page for right channels and PageMain otherwise.
        b.add(prefix + ".delay", makeTag(out.page, 10), OutputDelay, makeTag(out.rightViewPage, 10),
              out.delay, where);
        b.add(prefix + ".mute", makeTag(out.page, 11), Switch, makeTag(out.rightViewPage, 11),
              out.mute, where);
        // A left/right pair keeps one limiter, on its left page.
        if (out.holdsLimiter)
            b.rows(LimiterRows, prefix, out.page, PageMain, where);
        b.rows(OutputCrossoverRows, prefix, out.page, PageMain, where);
        b.eqPass(prefix, out.page, PageMain, where);
        b.bands(prefix + ".eq", out.page, PageMain, 10, where);
    }
}

void addRecord(Builder& b) {
    const Where where{"record", "", ""};
    b.rows(MixRows, "record", PageRec, PageRec, where);
    b.rows(RecordRows, "record", PageRec, PageRec, where);
    b.eqPass("record", PageRec, PageRec, where);
    b.bands("record.eq", PageRec, PageRec, 3, where);
}

void addAux(Builder& b) {
    b.add("aux.gain_step", makeTag(PageAux, 0), AuxGainStep, makeTag(PageAux, 0),
          {"增益步进 (dB)", "Gain step (dB)"}, {"aux", "", ""});
    for (int group = 0; group < 2; ++group) {
        const std::string block = group == 0 ? "aux.music" : "aux.mic";
        const Bilingual owner = group == 0 ? Bilingual{"音乐", "Music"} : Bilingual{"话筒", "MIC"};
        const Where where{"aux", "", ""};
        for (int i = 0; i < 3; ++i) {
            // b6 runs 0..5 over the six auxiliary bands, music bands first.
            const int b6 = 3 * group + i;
            const std::string prefix = block + "." + std::to_string(i + 1);
            b.band(prefix, PageAux, PageAux, b6, where,
                   {owner.chinese + AuxBandChinese[i], owner.english + " " + AuxBandEnglish[i]});
            // Each band owns two limit slots counted from 31: band 0 uses 31 for the upper limit
            // and 32 for the lower, and band 5 uses 41 and 42.
            const int limit = 31 + 2 * b6;
            const Bilingual row{AuxBandChinese[i], AuxBandEnglish[i]};
            b.add(prefix + ".gain_max", makeTag(PageAux, limit), AuxUpperLimit,
                  makeTag(PageAux, limit), {row.chinese + "上限", row.english + " Upper"}, where)
                .band = b6 + 1;
            b.add(prefix + ".gain_min", makeTag(PageAux, limit + 1), AuxLowerLimit,
                  makeTag(PageAux, limit + 1), {row.chinese + "下限", row.english + " Lower"},
                  where)
                .band = b6 + 1;
        }
    }
}

void addHints(Builder& b) {
    for (int h = 0; h < 3; ++h) {
        const std::string block = "hint" + std::to_string(h + 1);
        // All three hint pages are shown through PageHint's controls.
        b.bands(block + ".eq", PageHint + h, PageHint, 5, {block, "", ""});
    }
}

void addVolumes(Builder& b) {
    const Where where{"system", "", ""};
    int first = 0;
    for (const VolumeGroup& group : VolumeGroups) {
        for (SlotRow row : VolumeChannels) {
            // Each group's channels follow the previous group's: the second group starts at slot
            // VolumeChannels.size().
            row.slot += first;
            b.rows({&row, 1}, group.name, PageVolume, PageVolume, where);
        }
        first += static_cast<int>(VolumeChannels.size());
    }
    b.add("system.volume.per_mode", makeTag(PageVolume, 9), Switch, makeTag(PageVolume, 9),
          {"模式独立音量", "Volume per mode"}, where);
}

void addResets(Builder& b) {
    for (std::size_t r = 0; r < std::size(ResetNames); ++r) {
        const Tag tag = makeTag(PageEqReset, static_cast<int>(r));
        const std::string_view name = ResetNames[r];
        // "music.left" becomes "music.left.eq.reset" in block "music"; a name without a dot, such
        // as "deq", is its own block.
        b.add(join(name, "eq.reset"), tag, EqReset, tag, {"EQ重置", "EQ Reset"},
              {std::string(name.substr(0, name.find('.'))), "", ""});
    }
}

void addSystem(Builder& b) {
    b.rows(SystemRows, "", PageSystem, PageSystem, {"system", "", ""});
}

} // namespace

ParameterCatalogue::ParameterCatalogue() {
    Builder b(entries_);
    addMusic(b);
    addDynamicEq(b);
    addMicrophones(b);
    addEffects(b);
    addOutputs(b);
    addRecord(b);
    addAux(b);
    addHints(b);
    addVolumes(b);
    addResets(b);
    addSystem(b);
    // Stable, so entries sharing a tag keep the order they were added in. emplace keeps the first
    // index for a repeated key, so find returns the earliest such entry.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Parameter& x, const Parameter& y) { return x.tag < y.tag; });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        byName_.emplace(entries_[i].name, i);
        byTag_.emplace(entries_[i].tag, i);
    }
}

const Parameter* ParameterCatalogue::find(std::string_view name) const {
    const auto it = byName_.find(name);
    // nullptr when the name is unknown; entries_ is not changed after construction, so the pointer
    // lasts as long as the catalogue.
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

const Parameter* ParameterCatalogue::find(Tag tag) const {
    const auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : &entries_[it->second];
}

// Linear scan; results come in tag order.
std::vector<const Parameter*> ParameterCatalogue::match(std::string_view glob) const {
    std::vector<const Parameter*> found;
    for (const Parameter& p : entries_)
        if (GlobMatches(glob, p.name))
            found.push_back(&p);
    return found;
}

const ParameterCatalogue& Parameters() {
    // Built on the first call, initialised once, then shared.
    static const ParameterCatalogue catalogue;
    return catalogue;
}

// '?' matches any one character and '*' any run, including none. Tracing "a*c" on "abc": 'a'
// matches; '*' records star with resume 1; 'c' fails against 'b', so the star takes 'b' and
// matching resumes at n 2, where 'c' matches and the glob is used up.
bool GlobMatches(std::string_view glob, std::string_view name) {
    // Iterative matching with one backtrack point for the last '*'.
    std::size_t g = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (g < glob.size() && (glob[g] == '?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (g < glob.size() && glob[g] == '*') {
            star = g++;
            resume = n;
        } else if (star != std::string_view::npos) {
            g = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc"; an empty glob matches only an
    // empty name.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

std::string FormatParameter(const Parameter& parameter, int value) {
    // Out-of-range values are clamped to the entry's limits before formatting, so the text always
    // shows a value inside the parameter's range.
    return FormatValue(parameter.kind, std::clamp(value, parameter.lower, parameter.upper));
}

} // namespace kdsp
