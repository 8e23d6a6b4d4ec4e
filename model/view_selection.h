#pragma once

namespace kdsp {

// What the shared editing panel shows: the view page its controls address
// and the sheet of the main page control that holds them.
struct ViewId {
    int page = 0;
    int sheet = 0;
    friend bool operator==(const ViewId&, const ViewId&) = default;
};

// Which store page each shared view page currently stands for.
struct ViewSelection {
    int CurrentMusicPage = 0;  // 0 or 1
    int CurrentMicPage = 3;    // 3 or 4
    int CurrentEffectPage = 5; // 5, 6 or 7
    int CurrentOutputPage = 8; // 8..19
    int CurrentHintPage = 22;  // 22, 23 or 24
    int OutputModeOffset = 1;  // 0 sing, 1 disco
    // Which channel of a stereo pair the shared controls edit: 0 the left
    // (microphone 1), 1 both, linked, 2 the right (microphone 2).
    int MusicChannels = 0;
    int MicChannels = 0;
    int MainChannels = 0;
    int SurroundChannels = 0;
    int CurrentViewPage = 0;
    ViewId CurrentView;
};

// The store page that holds the right channel's delay and mute while
// `outputPage` is shown: 10 for pages 8..11, 14 for 12..15, -1 for the
// pages without a right channel.
constexpr int RightChannelPage(int outputPage) {
    if (outputPage >= 8 && outputPage <= 11)
        return 10;
    if (outputPage >= 12 && outputPage <= 15)
        return 14;
    return -1;
}

} // namespace kdsp
