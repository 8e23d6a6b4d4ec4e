#pragma once

namespace kdsp {

// Codes of LinkEngine::enterState(); the mode and preset commands ask for
// the same numbers, as states to enter or as follow-ups of a confirmed
// command.
namespace link_state {
inline constexpr int Online = 1;
inline constexpr int Loading = 2;          // full download after a system mode recall
inline constexpr int SystemModeStored = 3; // rebuild the list, "Save Success!"
inline constexpr int Linking = 4;          // full download after the handshake
inline constexpr int PasswordChanged = 5;
inline constexpr int UploadAll = 6; // every page, then refresh; only when online
inline constexpr int LinkLost = 7;
inline constexpr int UploadHintPages = 8; // pages 22..24, then refresh; only when online
inline constexpr int Failed = 9;
inline constexpr int LoadingHintPages = 22; // pages 22..24 after a hint mode recall
inline constexpr int HintModeStored = 23;
} // namespace link_state

} // namespace kdsp
