#pragma once

#include "model/page_catalogue.h"

namespace kdsp::address {

// The addresses the console reads or writes by what they mean rather than
// through a bound control. Each is the catalogue's parameter of the name
// beside it (a test holds the two together); none is shared between
// channels, so each is its own view address.
inline constexpr Tag MusicLink = makeTag(PageMusic, 8);        // music.link
inline constexpr Tag OutputManual = makeTag(PageMusic, 85);    // output.manual
inline constexpr Tag OutputMode = makeTag(PageMusic, 86);      // output.mode
inline constexpr Tag InputSource = makeTag(PageMusic, 88);     // music.input.source
inline constexpr Tag MainLink = makeTag(PageMusic, 89);        // main.link
inline constexpr Tag SurroundLink = makeTag(PageMusic, 90);    // surround.link
inline constexpr Tag MicLink = makeTag(PageMic1, 13);          // mic.link
inline constexpr Tag VolumePerMode = makeTag(PageVolume, 9);   // system.volume.per_mode
inline constexpr Tag SystemMode = makeTag(PageSystem, 2);      // system.mode
inline constexpr Tag LeftRightLocked = makeTag(PageSystem, 3); // system.lr_locked
inline constexpr Tag KeyLock = makeTag(PageSystem, 4);         // system.key_lock
inline constexpr Tag HighestSource = makeTag(PageSystem, 20);  // system.max_source

// The music input gain as the window shows it: the store address it stands
// for follows the input source (music.input.rca1.gain for AUTO and RCA1).
inline constexpr Tag InputGainView = makeTag(PageMusic, 0);

} // namespace kdsp::address
