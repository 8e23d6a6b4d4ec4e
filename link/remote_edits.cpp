#include "link/remote_edits.h"

#include "model/parameter_catalogue.h"

#include <algorithm>

namespace kdsp {

NamedWrite NamedWriteOf(Tag tag, std::int32_t value) {
    if (const Parameter* p = Parameters().find(tag))
        return {p->name, value};
    return {std::to_string(pageOf(tag)) + ":" + std::to_string(slotOf(tag)), value};
}

NamedWrite RemoteEdits::send(Tag tag, std::int32_t value) {
    Flight& flight = flights_[tag];
    ++flight.count;
    flight.last = value;
    unsent_.erase(tag);
    return NamedWriteOf(tag, value);
}

std::optional<std::int32_t> RemoteEdits::answered(Tag tag, std::int32_t value, bool taken) {
    const auto it = flights_.find(tag);
    if (it == flights_.end())
        return std::nullopt;
    Flight& flight = it->second;
    if (!taken)
        unsent_[tag] = value;
    if (--flight.count > 0)
        return std::nullopt;
    const Flight done = std::move(flight);
    flights_.erase(it);
    if (done.pushes.empty())
        return std::nullopt;
    // The daemon pushes each write it takes before it answers; when the
    // console's last write is not among the pushes yet, whatever waited is
    // older than it, and its own push is still to come.
    const bool lastPushed = std::ranges::find(done.pushes, done.last) != done.pushes.end();
    if (taken && !lastPushed)
        return std::nullopt;
    return done.pushes.back();
}

bool RemoteEdits::pushed(Tag tag, std::int32_t value) {
    const auto it = flights_.find(tag);
    if (it == flights_.end())
        return true;
    it->second.pushes.push_back(value);
    return false;
}

int RemoteEdits::onTheirWay() const {
    int count = 0;
    for (const auto& [tag, flight] : flights_)
        count += flight.count;
    return count;
}

std::map<Tag, std::int32_t> RemoteEdits::takeUnsent() {
    std::map<Tag, std::int32_t> taken;
    taken.swap(unsent_);
    return taken;
}

void RemoteEdits::forgetPushes() {
    for (auto& [tag, flight] : flights_)
        flight.pushes.clear();
}

} // namespace kdsp
