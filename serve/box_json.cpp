/*
 * Builds the JSON objects that the API replies and the pushed messages share: one row per stored
 * value, one object per box, and the "values" and "box" messages that wrap them. ValueJson is the
 * row for every value list. BoxJson is what box listings, single-box replies and box messages
 * carry.
 */
#include "serve/box_json.h"

#include "model/parameter_catalogue.h"

namespace kdsp::serve {

namespace {

constexpr int SystemModeSlot = 2;
constexpr int HintModeSlot = 34;

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QJsonArray names(const std::array<std::string, ModesPerList>& list) {
    QJsonArray array;
    for (const std::string& name : list)
        array.append(text(name));
    return array;
}

} // namespace

QJsonObject ValueJson(Tag tag, std::int32_t value) {
    QJsonObject row{{"page", pageOf(tag)}, {"slot", slotOf(tag)}, {"value", value}};
    const Parameter* p = Parameters().find(tag);
    // A slot the catalogue does not name gets a "PAGE:SLOT" name, e.g. page 3 slot 7 gives "3:7",
    // and carries only page, slot and value.
    if (!p) {
        row["name"] = QString("%1:%2").arg(pageOf(tag)).arg(slotOf(tag));
        return row;
    }
    row["name"] = text(p->name);
    // The console text is given only for a value within range; an out-of-range value still carries
    // its bounds and their texts.
    if (value >= p->lower && value <= p->upper)
        row["text"] = text(FormatParameter(*p, value));
    row["unit"] = text(UnitOf(p->kind));
    row["lower"] = p->lower;
    row["upper"] = p->upper;
    row["lower_text"] = text(FormatParameter(*p, p->lower));
    row["upper_text"] = text(FormatParameter(*p, p->upper));
    return row;
}

QJsonObject BoxJson(const ServedBox& box) {
    QJsonObject json{{"name", text(box.name())},
                     {"address", text(cli::BoxAddressText(box.connection()))},
                     {"state", BoxStateName(box.state())},
                     {"reason", text(box.reason())}};
    // Device id and mode details appear only once the box has an image.
    if (const ParameterStore* image = box.image()) {
        const LinkTexts& texts = *box.texts();
        json["device_id"] = text(texts.deviceId);
        // Stored mode numbers start at 0; adding 1 gives the numbers the modes URL takes, so a
        // stored 0 is shown as mode 1.
        json["system_mode"] = image->value(PageSystem, SystemModeSlot) + 1;
        json["hint_mode"] = image->value(PageSystem, HintModeSlot) + 1;
        json["system_modes"] = names(texts.systemModeNames);
        json["hint_modes"] = names(texts.hintModeNames);
    }
    return json;
}

QJsonObject ValuesMessage(const ServedBox& box, std::span<const cli::StoredValue> values) {
    QJsonArray rows;
    for (const cli::StoredValue& v : values)
        rows.append(ValueJson(v.tag, v.value));
    return {{"type", "values"}, {"box", text(box.name())}, {"values", rows}};
}

QJsonObject BoxMessage(const ServedBox& box) {
    return {{"type", "box"}, {"box", BoxJson(box)}};
}

} // namespace kdsp::serve
