#pragma once

#include "model/bilingual.h"
#include "model/image_diff.h"
#include "model/parameter_store.h"
#include "presets/prompter.h"

#include <optional>
#include <vector>

namespace kdsp {

class LinkEngine;

enum class UnsentChoice { Send, Discard, Cancel };

// What the user wants done with changes the box has not received before a
// download replaces them: send them to the box once linked, or discard
// them; before the link, cancel too. Asked through `prompter` in
// `language`.
UnsentChoice AskAboutUnsent(Prompter& prompter, Language language, bool beforeLink);

// The console's changes the box has not received (made off line, or left
// unsent by a lost link), and what becomes of them when the link comes up.
//
// The box's image is followed by value: it is the console's image whenever
// the link is up with every write acknowledged, and what a download read. A
// change taken back before the box hears of it is none. A download that
// reads over unsent changes (one the Link button started after asking, or
// one that came by itself) puts them back when the user chooses to send
// them, and uploads the image once the link is up.
class UnsentChanges {
public:
    UnsentChanges(LinkEngine& engine, PageTable& store, Prompter& prompter);

    // Whether the console holds changes the box has not received.
    bool any() const;
    // The Link button: asks first when off line with unsent changes; false
    // when the user cancelled (nothing is started then).
    bool mayLink(Language language);

    // After every tick of the link.
    void linkTicked();
    // The link starts or ends work that keeps the user's hands off the
    // image (a transfer, a mode command).
    void busyChanged(bool busy);
    enum class Arrival {
        Replaced,    // the box's image replaced the console's (or a file reached the box)
        ChangesKept, // the console's unsent changes were put back over a download
        Sent,        // the changes put back reached the box
    };
    // A transfer has reached the store (a download) or the box (an upload)
    // and the image is about to be shown. After ChangesKept, call upload()
    // once the link is up.
    Arrival transferArrived(Language language);
    // Sends the image with the changes put back: the parameter pages as an
    // upload, the system switches as writes once it has arrived.
    void upload();
    // After Sent, once the link is up: the system switches put back.
    void sendSwitches();

    // The image the box holds, as far as the console knows.
    const PageTable& boxImage() const { return box_; }

private:
    LinkEngine& engine_;
    PageTable& store_;
    Prompter& prompter_;
    PageTable box_;
    // The console's image when the transfer began, while changes were unsent.
    std::optional<PageTable> before_;
    std::optional<UnsentChoice> choice_;
    // Changes put back over a download and not yet on their way.
    std::vector<ParameterWrite> kept_;
    bool uploading_ = false;
};

} // namespace kdsp
