#include "model/view_choice.h"

#include "model/page_catalogue.h"

namespace kdsp {

int ChooseStorePages(ViewSelection& selection, int viewType) {
    const int mode = selection.OutputModeOffset;
    switch (viewType) {
    case 0:
        selection.CurrentMusicPage = selection.MusicLinkState == 2 ? PageMusicRight : PageMusic;
        return makeTag(0, 0);
    case 1:
        return makeTag(PageDeq, 8);
    case 2:
        selection.CurrentMicPage = PageMic1;
        if (selection.MicLinkState != 1)
            selection.MicLinkState = 0;
        return makeTag(PageMic1, 1);
    case 3:
        if (selection.MicLinkState == 1) {
            selection.CurrentMicPage = PageMic1;
        } else {
            selection.CurrentMicPage = PageMic2;
            selection.MicLinkState = 2;
        }
        return makeTag(PageMic1, 1);
    case 4:
        return selection.CurrentEffectPage == PageReverb ? makeTag(PageReverb, 2)
                                                         : makeTag(PageEcho, 2);
    case 5:
        selection.CurrentOutputPage = PageMain + mode + (selection.MainLinkState == 2 ? 2 : 0);
        return makeTag(PageMain, 3);
    case 6:
        selection.CurrentOutputPage =
            PageSurround + mode + (selection.SurroundLinkState == 2 ? 2 : 0);
        return makeTag(PageMain, 3);
    case 7:
        selection.CurrentOutputPage = PageCenter + mode;
        return makeTag(PageMain, 3);
    case 8:
        selection.CurrentOutputPage = PageSub + mode;
        return makeTag(PageMain, 3);
    case 9:
        return makeTag(PageHint, 4);
    case 10:
        return makeTag(PageRec, 5);
    case 11:
    case 12:
        return makeTag(PageAux, 6);
    default:
        return 0;
    }
}

ViewPanels PanelsOfView(int viewType, bool independent) {
    switch (viewType) {
    case 0:
        return {independent, false};
    case 2:
    case 3:
        return {true, false};
    case 5:
    case 6:
        return {independent, true};
    case 7:
    case 8:
        return {false, true};
    default:
        return {};
    }
}

} // namespace kdsp
