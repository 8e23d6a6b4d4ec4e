/*
 * Builds the console's bilingual messages about a daemon, Chinese first and English second, with
 * the daemon's reason appended as given.
 */
#include "link/remote_texts.h"

namespace kdsp {

Bilingual DaemonRefusedText(const std::string& why) {
    return {"服务拒绝访问 (KDSP_SERVE_TOKEN): " + why,
            "The daemon refused access (KDSP_SERVE_TOKEN): " + why};
}

Bilingual UnsentRemoteText(int changes, const std::string& why) {
    const std::string n = std::to_string(changes);
    // Only the English text changes with the count: 1 gives "1 change did not reach the box", and
    // 2 gives "2 changes did not reach the box".
    return {n + " 项修改未到达设备: " + why,
            n + (changes == 1 ? " change" : " changes") + " did not reach the box: " + why};
}

Bilingual DaemonCommandFailedText(const std::string& why) {
    return {"服务未完成: " + why, "The daemon did not carry it out: " + why};
}

Bilingual SendUnsentQuestion(int changes) {
    const std::string n = std::to_string(changes);
    return {n + " 项修改未到达设备, 现在发送吗?",
            "The box has not received " + n + (changes == 1 ? " change" : " changes") +
                " made on this console. Send " + (changes == 1 ? "it" : "them") + " now?"};
}

} // namespace kdsp
