#pragma once

#include "model/page_catalogue.h"
#include "tune/eq_fit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::tune {

// An equaliser of the box by its catalogue names: "main.sing.left" holds
// bands "main.sing.left.eq.1.type" .. "main.sing.left.eq.10.shelf_q".
struct EqSlots {
    std::string prefix;
    int bandCount = 0;
};

// The equaliser a user names: a catalogue prefix ("main.sing.left",
// "music.left", "mic1"), or an output without its mode ("main.left",
// "center"), which takes `mode` ("sing" or "disco"). Nothing when no
// equaliser has that name.
std::optional<EqSlots> FindEq(std::string_view name, std::string_view mode = "sing");

// Band `number` (from 1) as `value` reads it from the store (a value per
// address). The Q is read from the slot the band's type uses.
BoxBand ReadBand(const EqSlots& eq, int number, const std::function<std::int32_t(Tag)>& value);

struct SlotWrite {
    Tag tag = 0;
    std::int32_t value = 0;
};

// The writes that set band `number` to `band`: type, frequency, gain and
// the Q slot of its type; a bypassed band writes its type alone.
std::vector<SlotWrite> BandWrites(const EqSlots& eq, int number, const BoxBand& band);

} // namespace kdsp::tune
