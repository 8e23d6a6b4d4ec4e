#pragma once

#include "model/page_catalogue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kdsp {

// A write as a kdsp-serve daemon takes it: the parameter's catalogue name,
// or "PAGE:SLOT" for a slot the catalogue does not name, and the stored
// number.
struct NamedWrite {
    std::string name;
    std::int32_t raw = 0;
    friend bool operator==(const NamedWrite&, const NamedWrite&) = default;
};
NamedWrite NamedWriteOf(Tag tag, std::int32_t value);

// The console's edits on their way to a daemon, and the daemon's pushes
// that meet them. The daemon pushes every change in its own order, the
// console's own writes among them; while an edit of a parameter is on its
// way, pushes of that parameter wait, so a slider being dragged is not
// pulled back to a value it has already left. Edits the daemon did not take
// (refused, unanswered, or made while no daemon was linked) are kept, the
// newest value of each parameter, until the user decides on them.
class RemoteEdits {
public:
    // An edit leaves for the daemon.
    NamedWrite send(Tag tag, std::int32_t value);
    // The daemon answered the edit of `tag` carrying `value`. When it was
    // the last of that parameter on its way, returns the pushed value to
    // show now, if one waited that is not older than the console's writes.
    std::optional<std::int32_t> answered(Tag tag, std::int32_t value, bool taken);
    // A value the daemon pushed: true when it is to be shown now, false when
    // it waits for the console's own edit of the parameter.
    bool pushed(Tag tag, std::int32_t value);
    // An edit that no daemon took.
    void keep(Tag tag, std::int32_t value) { unsent_[tag] = value; }

    bool sending(Tag tag) const { return flights_.contains(tag); }
    // Edits not yet answered.
    int onTheirWay() const;
    // Edits no daemon took, by tag, the newest value each.
    const std::map<Tag, std::int32_t>& unsent() const { return unsent_; }
    std::map<Tag, std::int32_t> takeUnsent();
    // A fresh image replaces every push that waited.
    void forgetPushes();

private:
    struct Flight {
        int count = 0;
        std::int32_t last = 0; // the value sent last
        // Pushes since the first edit left, oldest first.
        std::vector<std::int32_t> pushes;
    };
    std::map<Tag, Flight> flights_;
    std::map<Tag, std::int32_t> unsent_;
};

} // namespace kdsp
