/*
 * Picks one device out of a listed set by the text a person typed, trying exact matches before a
 * case-insensitive substring search. When it cannot choose, it fills `error` with the reason. Case
 * is folded for ASCII letters only, so any other byte must match exactly.
 */
#include "measure/sound_io.h"

#include <algorithm>

namespace kdsp::measure {

namespace {

// Only 'A' to 'Z' are folded; bytes of UTF-8 text pass through unchanged, so non-Latin
// descriptions match only as written.
std::string lowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

} // namespace

std::optional<SoundDevice> ChooseDevice(const std::vector<SoundDevice>& devices,
                                        const std::string& wanted, const char* kind,
                                        std::string& error) {
    if (devices.empty()) {
        error = std::string("no sound ") + kind + " device";
        return std::nullopt;
    }
    if (wanted.empty()) {
        // With nothing asked for, the first device flagged default wins; a list without one falls
        // back to its first entry.
        const auto chosen = std::ranges::find_if(devices, &SoundDevice::isDefault);
        return chosen != devices.end() ? *chosen : devices.front();
    }
    // Every id is tried before any description, so a name equal to one device's id and another's
    // description picks the device with that id.
    for (const auto field : {&SoundDevice::id, &SoundDevice::description}) {
        const auto exact =
            std::ranges::find_if(devices, [&](const SoundDevice& d) { return d.*field == wanted; });
        if (exact != devices.end())
            return *exact;
    }
    const std::string needle = lowerCase(wanted);
    std::vector<const SoundDevice*> matches;
    for (const SoundDevice& d : devices)
        if (lowerCase(d.description).find(needle) != std::string::npos)
            matches.push_back(&d);
    // A substring hitting several devices is refused rather than guessed: "usb" against "USB Mic"
    // and "USB Audio" reports 2 matches.
    if (matches.size() == 1)
        return *matches.front();
    error = matches.empty() ? "no sound " + std::string(kind) + " device matches '" + wanted + "'"
                            : "'" + wanted + "' matches " + std::to_string(matches.size()) +
                                  " sound " + kind + " devices";
    error += " (kdsp measure --list-devices shows them)";
    return std::nullopt;
}

} // namespace kdsp::measure
