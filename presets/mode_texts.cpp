/*
 * Builds the texts, button states and command bytes of the box's mode lists: item captions and the
 * names inside them, the one-click user-mode buttons and their clicks, the two questions, and the
 * store command with its parser. Current modes are read from the system page of the store, and
 * nothing here keeps state.
 */
#include "presets/mode_texts.h"

#include <charconv>

namespace kdsp {

namespace {

constexpr int SystemModeSlot = 2;
constexpr int HintModeSlot = 34;
constexpr int HintGroupSlot = 21;

} // namespace

std::vector<std::string> ModeItems(const std::array<std::string, ModesPerList>& names) {
    std::vector<std::string> items;
    for (int i = 0; i < ModesPerList; ++i)
        items.push_back(std::to_string(i + 1) + "-" + names[static_cast<std::size_t>(i)]);
    return items;
}

std::string NameFromItem(int itemIndex, std::string_view item) {
    // Item 0 "1-Pop" drops 2 characters to "Pop" and item 9 "10-Pop" drops 3; an item no longer
    // than its prefix, such as "1-", gives an empty name.
    const std::size_t prefix = itemIndex < 9 ? 2 : 3;
    return item.size() > prefix ? std::string(item.substr(prefix)) : std::string();
}

std::int32_t CurrentMode(const PageTable& store, ModeList list) {
    return store.value(PageSystem, list == ModeList::System ? SystemModeSlot : HintModeSlot);
}

int ModeBoxSelection(std::int32_t mode) {
    return mode >= 0 && mode < ModesPerList ? mode : -1;
}

bool HintRecallGroupVisible(const PageTable& store) {
    return store.value(PageSystem, HintGroupSlot) == 0;
}

std::array<UserModeButton, UserModeButtonCount> UserModeButtons(std::int32_t currentSystemMode) {
    std::array<UserModeButton, UserModeButtonCount> buttons;
    // Buttons 0..5 carry captions "1".."6", so a current mode of 2 presses the button captioned
    // "3".
    for (int i = 0; i + 1 < static_cast<int>(UserModeButtonCount); ++i)
        buttons[static_cast<std::size_t>(i)] = {i == currentSystemMode ? ButtonLook::Pressed
                                                                       : ButtonLook::Normal,
                                                std::to_string(i + 1)};
    // A mode of 6..15 shows on the last button instead, e.g. mode 9 as a pressed "10"; a negative
    // mode leaves the six unpressed and the last disabled.
    buttons.back() =
        currentSystemMode < 6
            ? UserModeButton{ButtonLook::Disabled, std::string(MoreModesCaption)}
            : UserModeButton{ButtonLook::Pressed, std::to_string(currentSystemMode + 1)};
    return buttons;
}

UserModeAction UserModeButtonAction(std::string_view caption, bool online) {
    if (!online)
        return {};
    if (caption == MoreModesCaption)
        return {UserModeAction::ShowModeSheet, -1};
    int number = 0;
    const auto [end, error] =
        std::from_chars(caption.data(), caption.data() + caption.size(), number);
    // The whole caption must be a number 1..16: "7" recalls mode index 6, while "0", "17" or "3a"
    // do nothing.
    if (error != std::errc{} || end != caption.data() + caption.size() || number < 1 ||
        number > ModesPerList)
        return {};
    return {UserModeAction::RecallSystemMode, number - 1};
}

std::string RecallQuestion(std::string_view item, Language language) {
    const std::string_view lead = language == Language::Chinese ? "模式切换为" : "Load Mode to";
    return std::string(lead) + std::string(item) + "?";
}

std::string StoreQuestion(int index, std::string_view name, Language language) {
    const std::string_view lead =
        language == Language::Chinese ? "保存当前模式为 " : "Save Mode to ";
    return std::string(lead) + std::to_string(index + 1) + "-" + std::string(name) + "?";
}

std::string CutModeName(std::string_view name) {
    if (name.size() <= command::StoreNameLength)
        return std::string(name);
    std::size_t end = command::StoreNameLength;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a character's
    // first byte: a three-byte character starting at byte 19 makes byte 20 a continuation byte, so
    // 19 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return std::string(name.substr(0, end));
}

std::string StoreCommandText(int index, std::string_view name) {
    std::string text;
    // Index byte, a zero byte, then the name: index 4 and "Pop" give the five bytes 04 00 'P' 'o'
    // 'p', which ParseStoreCommandText reads back.
    text += static_cast<char>(index);
    text += '\0';
    text += name;
    return text;
}

std::optional<StoreCommand> ParseStoreCommandText(std::string_view text) {
    if (text.size() < 2 || text[1] != '\0')
        return std::nullopt;
    const int index = static_cast<unsigned char>(text[0]);
    if (index >= ModesPerList)
        return std::nullopt;
    return StoreCommand{index, std::string(text.substr(2))};
}

} // namespace kdsp
