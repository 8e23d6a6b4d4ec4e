#pragma once

#include "model/bilingual.h"

#include <string>

namespace kdsp {

// The status line while the console works through a kdsp-serve daemon.
inline const Bilingual DaemonLinkingStatus{"连接服务中...", "Linking to daemon..."};
inline const Bilingual DaemonLostStatus{"服务未连接", "Daemon off line"};
inline const Bilingual DaemonRefusedStatus{"服务拒绝访问", "Daemon refused access"};
inline const Bilingual DaemonBoxSearchingStatus{"服务连接设备中...", "Daemon linking box..."};
inline const Bilingual DaemonBoxOffLineStatus{"服务的设备未连接", "Box off line at daemon"};

// A message naming the daemon's own words (its error message, in English).
Bilingual DaemonRefusedText(const std::string& why);
// Changes the daemon did not take, with its reason (or the network's).
Bilingual UnsentRemoteText(int changes, const std::string& why);
// A preset or mode command the daemon did not carry out.
Bilingual DaemonCommandFailedText(const std::string& why);
// What the console does not do through a daemon.
inline const Bilingual NotThroughDaemonMessage{
    "通过服务无法修改设备密码或系统码", "The device password and system code are not changed "
                                        "through a daemon; link the console to the box"};

// The question once the daemon takes changes again.
Bilingual SendUnsentQuestion(int changes);

} // namespace kdsp
