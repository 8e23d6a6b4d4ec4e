#pragma once

#include "model/parameter_catalogue.h"
#include "model/parameter_store.h"
#include "model/value_text.h"

#include <gtest/gtest.h>
#include <string_view>

namespace kdsp::chain {

// Sets a parameter by name to the value a text names, as a user types it.
inline void Set(ParameterStore& store, std::string_view name, std::string_view text) {
    const Parameter* p = Parameters().find(name);
    ASSERT_NE(p, nullptr) << name;
    const auto index = ParseValueText(p->kind, text);
    ASSERT_TRUE(index.has_value()) << name << " = " << text;
    store.setValue(p->tag, *index);
}

// A store whose Main left output passes the music left channel unchanged:
// full music level, no crossovers, a limiter that never acts on test levels,
// the microphones' master volume at the top.
inline ParameterStore PassingStore() {
    ParameterStore store = StartupStore();
    Set(store, "music.input.source", "RCA1");
    Set(store, "music.input.rca1.gain", "0dB");
    for (std::string_view side : {"left", "right"}) {
        const std::string prefix = "main.sing." + std::string(side);
        Set(store, prefix + ".mix.music.level", "100%");
        Set(store, prefix + ".lpf.type", "Bypass");
    }
    Set(store, "main.sing.left.limiter.threshold", "0dBu");
    Set(store, "music.lpf.type", "Bypass");
    Set(store, "system.volume.mic", "84");
    return store;
}

} // namespace kdsp::chain
