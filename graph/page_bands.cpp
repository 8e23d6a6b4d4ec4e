/*
 * Loads one view page's equaliser bands, and its crossover filters if it has them, into the
 * GraphBands records the response curves are drawn from. Alongside, it fills the value tags each
 * record's markers write back to. Bands take records 0..n−1, and crossovers take records n and
 * n+1, whose tags are copied to the HighPassMarker and LowPassMarker slots. Frequency and Q
 * indices become numbers through tables parsed once from the value texts.
 */
#include "graph/page_bands.h"

#include "model/value_scales.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace kdsp::graph {

namespace {

// The slots of the crossover type selectors, by view page.
struct PageCrossover {
    int page;
    CrossoverSlots slots;
};
// Pages not listed have no crossovers. Each slot is a type selector, and the crossover's frequency
// index is the next slot.
constexpr PageCrossover Crossovers[] = {
    {PageMusic, {4, 6}},  {PageMic1, {9, 11}},  {PageMic2, {9, 11}},  {PageEcho, {9, 11}},
    {PageEcho2, {9, 11}}, {PageReverb, {6, 8}}, {PageMain, {16, 18}}, {PageRec, {12, 14}},
};

// An index that counts as "no filter" at either end of the frequency scale.
constexpr int HighPassOffIndex = 0;
// A low-pass index of 360 or more means off, and an off high-pass is drawn at 19 Hz.
constexpr int LowPassOffIndex = 360;
constexpr float HighPassOffHz = 19.0f;

// The crossover kind a type slot is drawn with. A value past the list (from
// the box or a file) has no curve of its own: drawn as bypass, it cannot
// leave another page's filter in the shared record.
int DrawnCrossoverType(const ViewValues& view, int viewPage, int slot) {
    const int type = view.value(viewPage, slot);
    const int count = static_cast<int>(CrossoverTypeItems().size());
    // Any value below 0 or at or past the item count draws as type 0.
    return type >= 0 && type < count ? type : 0;
}

// Clamps the index into the table and reads the number the text starts with; strtof gives 0 for a
// text with no leading number.
template <class Texts> float NumberOf(const Texts& texts, int index) {
    const int last = static_cast<int>(texts.size()) - 1;
    const auto& text = texts[static_cast<std::size_t>(std::clamp(index, 0, last))];
    return std::strtof(std::string(text).c_str(), nullptr);
}

} // namespace

std::optional<CrossoverSlots> CrossoverSlotsOf(int viewPage) {
    for (const PageCrossover& entry : Crossovers) {
        if (entry.page == viewPage)
            return entry.slots;
    }
    return std::nullopt;
}

int GraphBandCount(int viewPage) {
    if (viewPage < 0 || viewPage >= BandPageCount)
        return 0;
    return BandCount[static_cast<std::size_t>(viewPage)];
}

Tag BandFieldTag(int viewPage, int band, int field) {
    return makeTag(viewPage, bandSlot(viewPage, band) + field);
}

float FrequencyOfIndex(int index) {
    // The texts are parsed once: a slider drag repaints every 10 ms.
    static const auto table = [] {
        std::array<float, FrequencyCount> hz{};
        const auto texts = FrequencyText();
        for (std::size_t i = 0; i < hz.size(); ++i)
            hz[i] = NumberOf(texts, static_cast<int>(i));
        return hz;
    }();
    // The clamp lets any index, including out-of-range box values, read a table entry.
    return table[static_cast<std::size_t>(std::clamp(index, 0, FrequencyCount - 1))];
}

float QOfIndex(int index) {
    static const auto table = [] {
        std::array<float, QCount> q{};
        const auto texts = QText();
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] = NumberOf(texts, static_cast<int>(i));
        return q;
    }();
    return table[static_cast<std::size_t>(std::clamp(index, 0, QCount - 1))];
}

LoadedBands LoadPageBands(dsp::GraphBands& bands, MarkerTags& tags, const ViewValues& view,
                          int viewPage, int band, bool auxSecondSet) {
    const int n = GraphBandCount(viewPage);
    const std::optional<CrossoverSlots> crossover = CrossoverSlotsOf(viewPage);

    // The two crossover records need room past the n bands, or they are skipped.
    if (crossover && n + 1 < dsp::GraphBands::Capacity) {
        const auto hp = static_cast<std::size_t>(n);
        const auto lp = static_cast<std::size_t>(n + 1);
        const Tag hpFrequency = makeTag(viewPage, crossover->highPassType + 1);
        const Tag lpFrequency = makeTag(viewPage, crossover->lowPassType + 1);

        const int hpIndex = view.value(hpFrequency);
        bands.type[hp] =
            dsp::HighPassBand + DrawnCrossoverType(view, viewPage, crossover->highPassType);
        bands.frequency[hp] = FrequencyOfIndex(hpIndex);
        // Index 0 overrides the chosen type and frequency with a plain high-pass at 19 Hz.
        if (hpIndex == HighPassOffIndex) {
            bands.type[hp] = dsp::HighPassBand;
            bands.frequency[hp] = HighPassOffHz;
        }
        const int lpIndex = view.value(lpFrequency);
        bands.type[lp] =
            dsp::LowPassBand + DrawnCrossoverType(view, viewPage, crossover->lowPassType);
        // Off only resets the type; the frequency still comes from the clamped index.
        if (lpIndex >= LowPassOffIndex)
            bands.type[lp] = dsp::LowPassBand;
        bands.frequency[lp] = FrequencyOfIndex(lpIndex);
        bands.gain[hp] = 0.0f;
        bands.gain[lp] = 0.0f;

        // Crossover markers carry only a frequency tag; −1 marks no gain or Q value.
        tags[hp] = RecordTags{hpFrequency, -1, -1};
        tags[lp] = RecordTags{lpFrequency, -1, -1};
        tags[HighPassMarker] = tags[hp];
        tags[LowPassMarker] = tags[lp];
    }

    for (int i = 0; i < n; ++i) {
        // When a single band is asked for, the records of the others keep whatever they held
        // before.
        if (band != AllBands && band != i)
            continue;
        const auto r = static_cast<std::size_t>(i);
        const int type = view.value(BandFieldTag(viewPage, i, BandType));
        // Types 0 and 1 take their Q from the peaking field, and other types from the shelf field.
        const int qField = type <= 1 ? BandQPeaking : BandQShelf;
        bands.type[r] = type;
        bands.frequency[r] = FrequencyOfIndex(view.value(BandFieldTag(viewPage, i, BandFrequency)));
        // Gain steps are 0.2 dB from −24: value 0 gives −24 dB, 120 gives 0 dB and 240 gives +24
        // dB.
        bands.gain[r] =
            static_cast<float>(view.value(BandFieldTag(viewPage, i, BandGain)) / 5.0 - 24.0);
        bands.q[r] = QOfIndex(view.value(BandFieldTag(viewPage, i, qField)));
        tags[r] = RecordTags{BandFieldTag(viewPage, i, BandFrequency),
                             BandFieldTag(viewPage, i, BandGain),
                             BandFieldTag(viewPage, i, BandQPeaking)};
    }

    if (viewPage == PageAux) {
        // The second set shows records 3..5 and bypasses 0..2; otherwise 0..2 show and 3..5 are
        // bypassed.
        const std::size_t hidden = auxSecondSet ? 0 : 3;
        for (std::size_t r = hidden; r < hidden + 3; ++r)
            bands.type[r] = dsp::BypassedBand;
    }

    LoadedBands loaded;
    // A page with no bands gives −1.
    loaded.lastBand = n - 1;
    loaded.crossovers = crossover ? 2 : 0;
    return loaded;
}

} // namespace kdsp::graph
