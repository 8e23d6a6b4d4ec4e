/*
 * Builds the store's default content: the five band defaults of a band page, the start-up image
 * assembled from fixed slot values, open low-pass filters and band defaults, and the binding reset
 * that overwrites the whole store with that image.
 */
#include "model/parameter_store.h"

#include "model/addresses.h"

namespace kdsp {

namespace {

constexpr int BandDefaultType = 1;   // peaking
constexpr int BandDefaultGain = 120; // 0.0 dB
constexpr int BandDefaultQ = 16;     // "1.00"
constexpr int OpenLowPass = 360;     // highest frequency index

} // namespace

// Each band's base slot comes from bandSlot; the frequency default differs per page and band,
// while the other four values are the same for every band.
void WriteBandDefaults(PageTable& table, int page) {
    for (int band = 0; band < BandCount[static_cast<std::size_t>(page)]; ++band) {
        const int slot = bandSlot(page, band);
        table.setValue(page, slot + BandType, BandDefaultType);
        table.setValue(page, slot + BandFrequency, DefaultBandFrequency(page, band));
        table.setValue(page, slot + BandGain, BandDefaultGain);
        table.setValue(page, slot + BandQPeaking, BandDefaultQ);
        table.setValue(page, slot + BandQShelf, BandDefaultQ);
    }
}

ParameterStore StartupStore() {
    ParameterStore store;
    store.setValue(PageMusic, 0, 1);
    store.setValue(PageMusic, 1, 10);
    store.setValue(PageMusic, 2, 11);
    store.setValue(PageMusic, 93, 12);
    store.setValue(PageMusic, 94, 13);
    // A non-zero input source is what lets the music input-gain editor be enabled.
    store.setValue(address::InputSource, 1);
    store.setValue(address::OutputManual, 1);
    store.setValue(address::HighestSource, 4);
    store.setValue(PageSystem, 21, 1);

    store.setValue(PageMusic, 7, OpenLowPass);
    for (int page : {PageMic1, PageMic2, PageEcho, PageEcho2})
        store.setValue(page, 12, OpenLowPass);
    store.setValue(PageReverb, 9, OpenLowPass);
    for (int page = PageMain; page < PageRec; ++page)
        store.setValue(page, 19, OpenLowPass);

    for (int page = 0; page < BandPageCount; ++page)
        WriteBandDefaults(store, page);
    return store;
}

void ResetStoreForBinding(ParameterStore& store) {
    const ParameterStore startup = StartupStore();
    for (int page = 0; page < PageCount; ++page) {
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot) {
            // The three DEQ gain slots sit ten slots apart, one per section; every other slot of
            // every page takes the start-up value.
            const bool deqGain = page == PageDeq && (slot == 4 || slot == 14 || slot == 24);
            if (!deqGain)
                store.setValue(page, slot, startup.value(page, slot));
        }
    }
}

} // namespace kdsp
