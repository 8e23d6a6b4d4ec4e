#pragma once

#include "link/link_events.h"
#include "link/link_states.h"
#include "model/bilingual.h"

#include <string>
#include <string_view>

namespace kdsp {

// The status line.
inline const Bilingual SearchingStatus{"设备搜索...", "Search..."};
inline const Bilingual LinkingStatus{"连接中...", "Linking..."};
inline const Bilingual LoadingStatus{"加载中...", "Loading..."};
inline const Bilingual UploadingStatus{"下载数据...", "Download..."};
inline const Bilingual OnlineStatus{"设备已连接", "Online"};
inline const Bilingual OffLineStatus{"设备未连接", "Off Line"};

// Messages of the state entries. A lost link and a failed search read the
// same in English.
inline const Bilingual SaveSuccessMessage{"保存成功!", "Save Success!"};
inline const Bilingual PasswordChangedMessage{"密码修改成功!", "Password is changed!"};
inline const Bilingual LinkLostMessage{"已断开连接!", "Off Line!"};
inline const Bilingual LinkFailedMessage{"连接失败!", "Off Line!"};

// A command the box never confirmed, by the state its confirmation leads to;
// empty for a plain write.
Bilingual ConfirmationFailedMessage(LinkState followUp);

// The lost-link message, saying how many changes never reached the box.
Bilingual LinkLostText(int unsentChanges, int unconfirmedChanges = 0);

inline constexpr Rgb OnlineColour{0, 51, 153};
inline constexpr Rgb LinkingColour{0, 0, 0};
inline constexpr Rgb OffLineColour{255, 0, 0};

// Where the search is trying, for the two transports without a port name.
inline constexpr std::string_view UsbPortLabel = "  USB";
inline constexpr std::string_view NetworkPortLabel = "Network";

} // namespace kdsp
