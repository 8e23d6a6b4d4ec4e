/*
 * Converts an equaliser's bands between BoxBand values and catalogue parameters named prefix +
 * ".eq." + band number + "." + field, whose tags come from Parameters(). FindEq finds the prefix
 * and counts the bands. ReadBand and BandWrites then go through those names by tag, taking the
 * type first because it decides whether the Q lives in "shelf_q" or "q".
 */
#include "tune/eq_slots.h"

#include "model/parameter_catalogue.h"

namespace kdsp::tune {

namespace {

std::string bandName(const EqSlots& eq, int number, std::string_view field) {
    return eq.prefix + ".eq." + std::to_string(number) + "." + std::string(field);
}

Tag tagOf(const EqSlots& eq, int number, std::string_view field) {
    const Parameter* p = Parameters().find(bandName(eq, number, field));
    // A name missing from the catalogue yields tag 0, which callers then read or write like any
    // other tag.
    return p ? p->tag : 0;
}

bool isShelfBand(dsp::BandTypeCode type) {
    return type == dsp::LowShelfBand || type == dsp::HighShelfBand;
}

std::optional<EqSlots> eqOf(const std::string& prefix) {
    int count = 0;
    // Counts bands 1, 2, 3 and so on until a ".type" slot is missing, so a gap in the numbering
    // ends the count.
    while (Parameters().find(prefix + ".eq." + std::to_string(count + 1) + ".type"))
        ++count;
    if (count == 0)
        return std::nullopt;
    return EqSlots{prefix, count};
}

} // namespace

std::optional<EqSlots> FindEq(std::string_view name, std::string_view mode) {
    if (auto eq = eqOf(std::string(name)))
        return eq;
    // For example "main.left" with mode "sing" becomes "main.sing.left", and "center", with no
    // dot, becomes "center.sing".
    const std::size_t dot = name.find('.');
    std::string withMode(name.substr(0, dot));
    withMode += '.';
    withMode += mode;
    if (dot != std::string_view::npos)
        withMode += name.substr(dot);
    return eqOf(withMode);
}

BoxBand ReadBand(const EqSlots& eq, int number, const std::function<std::int32_t(Tag)>& value) {
    BoxBand band;
    band.type = value(tagOf(eq, number, "type"));
    band.frequency = value(tagOf(eq, number, "freq"));
    band.gain = value(tagOf(eq, number, "gain"));
    // The type must already be read here, since it chooses which Q slot holds this band's Q.
    band.q = value(tagOf(eq, number, isShelfBand(band.type) ? "shelf_q" : "q"));
    return band;
}

std::vector<SlotWrite> BandWrites(const EqSlots& eq, int number, const BoxBand& band) {
    std::vector<SlotWrite> writes{{tagOf(eq, number, "type"), band.type}};
    // A bypassed band leaves its frequency, gain and Q slots as they were.
    if (band.type == dsp::BypassedBand)
        return writes;
    writes.push_back({tagOf(eq, number, "freq"), band.frequency});
    writes.push_back({tagOf(eq, number, "gain"), band.gain});
    writes.push_back({tagOf(eq, number, isShelfBand(band.type) ? "shelf_q" : "q"), band.q});
    return writes;
}

} // namespace kdsp::tune
