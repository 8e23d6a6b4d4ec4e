#pragma once

namespace kdsp {

// The states LinkEngine::enterState() runs; the mode and preset commands ask
// for the same ones, as states to enter or as follow-ups of a confirmed
// command.
enum class LinkState {
    None = 0, // no follow-up
    Online = 1,
    Loading = 2,          // full download after a system mode recall
    SystemModeStored = 3, // rebuild the list, "Save Success!"
    Linking = 4,          // full download after the handshake
    PasswordChanged = 5,
    UploadAll = 6, // every page, then refresh; only when online
    LinkLost = 7,
    UploadHintPages = 8, // pages 22..24, then refresh; only when online
    Failed = 9,
    LoadingHintPages = 22, // pages 22..24 after a hint mode recall
    HintModeStored = 23,
};

} // namespace kdsp
