/*
 * Maps a view type to the store pages it works on. ChooseStorePages records the page to show in
 * the selection for music, mic and output views and returns a ViewId. PanelsOfView gives the pair
 * of panel flags for a view. An output page is its base page plus the output mode offset, plus 2
 * for two-channel main or surround.
 */
#include "model/view_choice.h"

#include "model/page_catalogue.h"

namespace kdsp {

ViewId ChooseStorePages(ViewSelection& selection, ViewType viewType) {
    const int mode = selection.OutputModeOffset;
    const ViewId output{PageMain, 3};
    switch (viewType) {
    case ViewType::Music:
        // Two music channels select the right page.
        selection.CurrentMusicPage = selection.MusicChannels == 2 ? PageMusicRight : PageMusic;
        return {PageMusic, 0};
    case ViewType::DynamicEq:
        return {PageDeq, 8};
    case ViewType::Mic1:
        selection.CurrentMicPage = PageMic1;
        // Any mic channel count other than 1 is reset to 0 when the first mic is chosen.
        if (selection.MicChannels != 1)
            selection.MicChannels = 0;
        return {PageMic1, 1};
    case ViewType::Mic2:
        // With one mic channel, Mic2 still shows the Mic1 page; otherwise it shows Mic2 and sets
        // the count to 2.
        if (selection.MicChannels == 1) {
            selection.CurrentMicPage = PageMic1;
        } else {
            selection.CurrentMicPage = PageMic2;
            selection.MicChannels = 2;
        }
        return {PageMic1, 1};
    case ViewType::Effect:
        // Only a current reverb page is kept; any other effect page falls back to echo.
        return selection.CurrentEffectPage == PageReverb ? ViewId{PageReverb, 2}
                                                         : ViewId{PageEcho, 2};
    case ViewType::Main:
        // Example: OutputModeOffset 1 with two main channels gives PageMain + 3.
        selection.CurrentOutputPage = PageMain + mode + (selection.MainChannels == 2 ? 2 : 0);
        // All four output views return the same ViewId; only CurrentOutputPage differs.
        return output;
    case ViewType::Surround:
        selection.CurrentOutputPage =
            PageSurround + mode + (selection.SurroundChannels == 2 ? 2 : 0);
        return output;
    case ViewType::Center:
        selection.CurrentOutputPage = PageCenter + mode;
        return output;
    case ViewType::Sub:
        selection.CurrentOutputPage = PageSub + mode;
        return output;
    case ViewType::Hint:
        return {PageHint, 4};
    case ViewType::Record:
        return {PageRec, 5};
    case ViewType::AuxSecondSet:
    case ViewType::AuxFirstSet:
        return {PageAux, 6};
    }
    return {};
}

ViewPanels PanelsOfView(ViewType viewType, bool independent) {
    // Music's first flag follows independent; Main and Surround do the same and also set the
    // second; Center and Sub set only the second.
    switch (viewType) {
    case ViewType::Music:
        return {independent, false};
    case ViewType::Mic1:
    case ViewType::Mic2:
        return {true, false};
    case ViewType::Main:
    case ViewType::Surround:
        return {independent, true};
    case ViewType::Center:
    case ViewType::Sub:
        return {false, true};
    default:
        return {};
    }
}

} // namespace kdsp
