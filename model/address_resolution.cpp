/*
 * Maps view addresses, which the window shows once per kind of page, onto store addresses that
 * depend on the current view selection. That selection includes the chosen mic, music, effect,
 * output and hint pages, the output mode and, for the music gain, the input source held in the
 * store. It also places a view slot in a graph point and a position inside it, using fixed band
 * layouts per page. That placement is used to redirect either Q slot of a band to the one its type
 * uses.
 */
#include "model/address_resolution.h"

#include "model/addresses.h"

namespace kdsp {

namespace {

// Sources 2 and 3 map to slots 1 and 2, sources 4 and 5 to slots 93 and 94; any other source uses
// slot 0.
int musicGainSlot(int source) {
    switch (source) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 93;
    case 5:
        return 94;
    default:
        return 0;
    }
}

// Store page of the limiter, delay and mute slots of the output pages.
int outputSharedPage(int outputPage, int mode) {
    // Pages 8 to 11 and 12 to 15 each form a group whose shared page is picked by the mode: mode 2
    // in the first group gives page 10. Pages outside 8 to 15 are their own.
    if (outputPage >= 8 && outputPage <= 11)
        return 8 + mode;
    if (outputPage >= 12 && outputPage <= 15)
        return 12 + mode;
    return outputPage;
}

int resolveOutputPage(int page, int slot, const ViewSelection& sel) {
    const int mode = sel.OutputModeOffset;
    // Slots 12 to 15 follow the group of the chosen output page, whatever view page they were
    // reached from.
    if (slot >= 12 && slot <= 15)
        return outputSharedPage(sel.CurrentOutputPage, mode);
    // Slots 10 and 11 go by the view page's pair, offset by the mode: view page 13 with mode 1
    // gives page 13. Pages 8 and 16 to 19 fall to the shared page of the chosen output page.
    if (slot == 10 || slot == 11) {
        switch (page) {
        case 9:
            return 8 + mode;
        case 10:
        case 11:
            return 10 + mode;
        case 12:
        case 13:
            return 12 + mode;
        case 14:
        case 15:
            return 14 + mode;
        default:
            return outputSharedPage(sel.CurrentOutputPage, mode);
        }
    }
    // Every other output slot is stored on the output page currently chosen.
    return sel.CurrentOutputPage;
}

int bandPoint(int slot, int firstSlot) {
    return (slot - firstSlot) / SlotsPerBand;
}
int bandPosition(int slot, int firstSlot) {
    return (slot - firstSlot) % SlotsPerBand;
}

BandPoint encodePoint(int point, int position) {
    return {point, position};
}

struct PassPoints {
    int page;
    int highPassSlot; // type slot; the frequency follows it
    int lowPassSlot;
};

constexpr PassPoints PassPointTable[] = {
    {0, 4, 6}, {3, 9, 11}, {5, 9, 11}, {7, 6, 8}, {8, 16, 18}, {20, 12, 14},
};

} // namespace

Tag ResolveStoreTag(Tag viewTag, const ViewSelection& sel, const ParameterStore& store) {
    const int page = pageOf(viewTag);
    const int slot = slotOf(viewTag);
    int storePage = page;
    int storeSlot = slot;

    if (page == 3 || page == 4) {
        // Slot 13, the mic link, stays on its own page; every other mic slot goes to the chosen
        // mic page.
        if (slot != 13)
            storePage = sel.CurrentMicPage;
    } else if (page == 0) {
        if (slot == 0)
            storeSlot = musicGainSlot(store.value(address::InputSource));
        // Applied after the gain mapping: on music page 1, slots 10 to 84 move down by ten, so
        // view slot 10 is stored at page 1, slot 0.
        if (sel.CurrentMusicPage == 1 && storeSlot >= 10 && storeSlot <= 84) {
            storePage = 1;
            storeSlot -= 10;
        }
    } else if (page == 5 || page == 6) {
        // A selected effect page of 7 leaves pages 5 and 6 on themselves.
        if (sel.CurrentEffectPage != 7)
            storePage = sel.CurrentEffectPage;
    } else if (page >= 8 && page <= 19) {
        storePage = resolveOutputPage(page, slot, sel);
    } else if (page >= 22 && page <= 24) {
        storePage = sel.CurrentHintPage;
    }
    return makeTag(storePage, storeSlot);
}

BandPoint BandOfTag(Tag viewTag) {
    const int page = pageOf(viewTag);
    const int slot = slotOf(viewTag);

    if (page == PageDeq) {
        for (int band = 0; band < 3; ++band) {
            const int first = DeqBandSlots[static_cast<std::size_t>(band)];
            if (slot >= first && slot < first + SlotsPerBand)
                return encodePoint(band, slot - first);
        }
        return {};
    }
    if (page == PageAux)
        return slot >= 1 && slot <= 30 ? encodePoint(bandPoint(slot, 1), bandPosition(slot, 1))
                                       : BandPoint{};
    if (page == PageHint)
        return slot >= 1 ? encodePoint(bandPoint(slot, 1), bandPosition(slot, 1)) : BandPoint{};

    // Only pages in the table have pass filters, and the first row for the page decides; a page
    // missing from it gives point 0, position 0.
    for (const auto& entry : PassPointTable) {
        if (entry.page != page)
            continue;
        const int bands = BandCount[static_cast<std::size_t>(page)];
        const int first = FirstBandSlot[static_cast<std::size_t>(page)];
        // Each pass filter has a type slot followed by its frequency slot. The high pass is the
        // point just after the last band and the low pass the one after it, so a page with 10
        // bands gives points 10 and 11.
        if (slot == entry.highPassSlot || slot == entry.highPassSlot + 1)
            return encodePoint(bands, 0);
        if (slot == entry.lowPassSlot || slot == entry.lowPassSlot + 1)
            return encodePoint(bands + 1, 0);
        // On the music page the bands end at slot 84, which keeps output.manual (85) and the slots
        // after it out of any band.
        const int lastBandSlot = page == PageMusic ? 84 : SlotsPerPage - 1;
        if (slot >= first && slot <= lastBandSlot)
            return encodePoint(bandPoint(slot, first), bandPosition(slot, first));
        return {};
    }
    return {};
}

Tag ResolveQSlot(Tag viewTag, const ViewValues& view) {
    const int position = BandOfTag(viewTag).position;
    if (position != BandQPeaking && position != BandQShelf)
        return viewTag;
    // Subtracting the position gives the band's first slot, which holds its type. Types 0 and 1
    // use the peaking Q slot, and any other type uses the shelf's.
    const Tag typeSlot = viewTag - position;
    return view.value(typeSlot) < 2 ? typeSlot + BandQPeaking : typeSlot + BandQShelf;
}

} // namespace kdsp
