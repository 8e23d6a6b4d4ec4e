#include "app/window/control_names.h"
#include "model/address_resolution.h"

#include <gtest/gtest.h>
#include <set>

namespace kdsp {
namespace {

TEST(BindingTablesTest, TellingRowsBindTheirNamedControls) {
    struct Case {
        int page, slot;
        const char* control;
        const char* readout;
        CompanionKind kind;
        std::array<const char*, 4> companions;
    } cases[] = {
        // Both Q slots of a band share the Q edit; the spin buttons sit on +3.
        {3, 38, "MicQEdit5", "", CompanionKind::SpinButtons, {"MIcQUpDownBtn5", "", "", ""}},
        {3, 39, "MicQEdit5", "", CompanionKind::None, {"", "", "", ""}},
        {0,
         20,
         "MusModeBox3",
         "",
         CompanionKind::TypeLabels,
         {"MusBYBtn3", "MusPEQBtn3", "MusLSQBtn3", "MusHSQBtn3"}},
        {0, 22, "MusGainEdit3", "", CompanionKind::GainBar, {"MusEQGainBar3", "", "", ""}},
        {0, 84, "MusQEdit15", "", CompanionKind::None, {"", "", "", ""}},
        {0, 0, "MusGain1Edit", "", CompanionKind::SpinButtons, {"MusGain1UpDown", "", "", ""}},
        {0, 8, "MusEQAllpassBtn", "", CompanionKind::None, {"", "", "", ""}},
        {0, 92, "MusHP2FREBar", "MusHP2FREPane", CompanionKind::None, {"", "", "", ""}},
        // Page 21: music bands 1..3 and microphone bands 1..3, companions 1..6.
        {21,
         1,
         "AUXMUSModeBox1",
         "",
         CompanionKind::TypeLabels,
         {"AUXBYBtn1", "AUXPEQBtn1", "AUXLSQBtn1", "AUXHSQBtn1"}},
        {21,
         16,
         "AUXMICModeBox1",
         "",
         CompanionKind::TypeLabels,
         {"AUXBYBtn4", "AUXPEQBtn4", "AUXLSQBtn4", "AUXHSQBtn4"}},
        {21,
         18,
         "AUXMICGainEdit1",
         "AUXMIC2GainEdit1",
         CompanionKind::GainBar,
         {"AUXEQGainBar4", "", "", ""}},
        {21, 29, "AUXMICQEdit3", "", CompanionKind::None, {"", "", "", ""}},
        {21, 30, "AUXMICQEdit3", "", CompanionKind::SpinButtons, {"AUXQUpDownBtn6", "", "", ""}},
        {21, 42, "AUXMICHighMaxDecEdit", "", CompanionKind::None, {"", "", "", ""}},
        {22, 5, "HintQEdit1", "", CompanionKind::SpinButtons, {"HintQUpDownBtn1", "", "", ""}},
        // The dynamic equaliser: bands at 2, 12, 22 with their own letter names.
        {2,
         1,
         "DEQTypeBox1",
         "",
         CompanionKind::TriggerButtons,
         {"DEQTYpeOffBtn1", "DEQTYpeBelowBtn1", "DEQTYpeAboveBtn1", ""}},
        {2,
         12,
         "DEQModeBox2",
         "",
         CompanionKind::TypeLabels,
         {"DEQBYBtn2", "DEQPEQBtn2", "DEQLEQBtn2", "DEQHEQBtn2"}},
        {2, 24, "DEQGainEdit3", "", CompanionKind::GainBar, {"DEQGainBar3", "", "", ""}},
        {2, 30, "DEQRmsRatioBar3", "DEQRmsRatioPane3", CompanionKind::None, {"", "", "", ""}},
        // The right delay and mute are entered for Main and Surround alike.
        {10, 10, "MainRdelayBar", "MainRdelayPane", CompanionKind::None, {"", "", "", ""}},
        {14, 10, "MainRdelayBar", "MainRdelayPane", CompanionKind::None, {"", "", "", ""}},
        {14, 11, "MainRmuteBtn", "", CompanionKind::None, {"", "", "", ""}},
        {8, 11, "MainLmuteBtn", "", CompanionKind::None, {"", "", "", ""}},
        {30, 34, "SysMode2Box", "", CompanionKind::None, {"", "", "", ""}},
        // Row tables shared by several view pages take each page's prefix;
        // the volume page puts its group between channel and "Bar".
        {8, 0, "MainMusLevelBar", "MainMusLevelPane", CompanionKind::None, {"", "", "", ""}},
        {20, 0, "RECMusLevelBar", "RECMusLevelPane", CompanionKind::None, {"", "", "", ""}},
        {20, 13, "RECMusHPFreBar", "RECMusHPFrePane", CompanionKind::None, {"", "", "", ""}},
        {3, 10, "MicHPFreBar", "MicHPFrePane", CompanionKind::None, {"", "", "", ""}},
        {7, 5, "RvbTimeBar", "RvbTimePane", CompanionKind::None, {"", "", "", ""}},
        {25, 4, "SysMusMaxVolBar", "SysMusMaxVolPane", CompanionKind::None, {"", "", "", ""}},
        // Slots without a control.
        {0, 9, "", "", CompanionKind::None, {"", "", "", ""}},
        {3, 13, "", "", CompanionKind::None, {"", "", "", ""}},
        {8, 20, "", "", CompanionKind::None, {"", "", "", ""}},
        {9, 10, "", "", CompanionKind::None, {"", "", "", ""}},
        {30, 4, "", "", CompanionKind::None, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ":" << c.slot);
        const SlotBinding& binding = Bindings().at(c.page, c.slot);
        EXPECT_EQ(binding.control, c.control);
        EXPECT_EQ(binding.readout, c.readout);
        EXPECT_EQ(binding.companionKind, c.kind);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(binding.companions[i], c.companions[i]) << i;
    }
}

TEST(BindingTablesTest, ALaterSlotWinsTheTag) {
    const auto tags = AssignedTags(Bindings());
    struct Case {
        const char* control;
        Tag tag;
        std::optional<int> bandType;
    } cases[] = {
        {"MicQEdit5", makeTag(3, 39), {}},
        {"MIcQUpDownBtn5", makeTag(3, 38), {}},
        {"MainRdelayBar", makeTag(14, 10), {}},
        {"MainRdelayPane", makeTag(14, 10), {}},
        {"MainRmuteBtn", makeTag(14, 11), {}},
        {"MusBYBtn3", 20, 0},
        {"MusHSQBtn3", 20, 3},
        {"AUXEQGainBar4", makeTag(21, 18), {}},
        {"AUXMIC2GainEdit1", makeTag(21, 18), {}},
        {"MusEQAllpassBtn", 8, {}},
        {"MicMaxImage", makeTag(25, 3), {}},
        {"SysVolRunBtn2", makeTag(25, 9), {}},
        {"SysLRBtn1", makeTag(30, 3), {}},
    };
    for (const Case& c : cases) {
        const auto it = tags.find(c.control);
        ASSERT_NE(it, tags.end()) << c.control;
        EXPECT_EQ(it->second.tag, c.tag) << c.control;
        EXPECT_EQ(it->second.bandType, c.bandType) << c.control;
    }
    // The trigger buttons keep their own tags, which are their values.
    EXPECT_EQ(tags.count("DEQTYpeBelowBtn1"), 0u);
}

// The window gives a control the kind (and a bar the range) of the first
// parameter it shows; the others it shows must not need another.
TEST(ControlNamesTest, AControlShowsParametersOfOneKindAndOneBarRange) {
    for (const Parameter& p : Parameters().all()) {
        const std::string& control = ControlNameOf(p);
        if (control.empty())
            continue;
        const Parameter* first = FirstParameterShownBy(control);
        ASSERT_NE(first, nullptr) << p.name;
        EXPECT_LE(first->tag, p.tag) << p.name;
        EXPECT_EQ(first->kind, p.kind) << p.name << " beside " << first->name;
        if (control.ends_with("Bar")) {
            EXPECT_EQ(first->lower, p.lower) << p.name << " beside " << first->name;
            EXPECT_EQ(first->upper, p.upper) << p.name << " beside " << first->name;
        }
    }
    const struct {
        const char* control;
        const char* first; // nullptr: it shows no parameter
    } cases[] = {
        {"MainRdelayBar", "main.sing.right.delay"},
        {"MicQEdit5", "mic1.eq.5.q"},
        {"MusGain1Edit", "music.input.rca1.gain"},
        {"DEQTypeBox2", "deq.2.trigger"},
        {"MainRdelayPane", nullptr}, // a read-out, not the control
        {"connectButton", nullptr},
    };
    for (const auto& c : cases) {
        const Parameter* shown = FirstParameterShownBy(c.control);
        if (c.first == nullptr) {
            EXPECT_EQ(shown, nullptr) << c.control;
            continue;
        }
        ASSERT_NE(shown, nullptr) << c.control;
        EXPECT_EQ(shown->name, c.first) << c.control;
    }
}

// Every store slot a bound control can stand for, under every view
// selection and input source, has an entry; the entries no control reaches
// are the flags and commands the console sets by other means.
TEST(ControlNamesTest, EveryUsedSlotHasAnEntry) {
    std::set<Tag> reached;
    std::vector<int> viewPages(ViewPages.begin(), ViewPages.end());
    viewPages.push_back(10);
    viewPages.push_back(14);
    for (int i = 0; i < 3; ++i) {
        for (int output = 8; output <= 19; ++output) {
            for (int mode = 0; mode < 2; ++mode) {
                for (int source = 0; source <= 5; ++source) {
                    ViewSelection selection;
                    selection.CurrentMusicPage = i % 2;
                    selection.CurrentMicPage = 3 + i % 2;
                    selection.CurrentEffectPage = 5 + i;
                    selection.CurrentHintPage = 22 + i;
                    selection.CurrentOutputPage = output;
                    selection.OutputModeOffset = mode;
                    ParameterStore store;
                    store.setValue(PageMusic, 88, source);
                    for (int page : viewPages) {
                        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)];
                             ++slot) {
                            const std::string& control = Bindings().at(page, slot).control;
                            if (control.empty() || control == EqPassButtonName)
                                continue;
                            reached.insert(ResolveStoreTag(makeTag(page, slot), selection, store));
                        }
                    }
                }
            }
        }
    }
    for (Tag tag : reached)
        EXPECT_NE(Parameters().find(tag), nullptr) << pageOf(tag) << ':' << slotOf(tag);

    const char* withoutControl[] = {"*.link",
                                    "output.*",
                                    "*.eq.reset",
                                    "*.eq.bypass",
                                    "system.volume.per_mode",
                                    "system.lr_locked",
                                    "system.key_lock",
                                    "system.manager",
                                    "system.max_source",
                                    "system.hint_load_hidden"};
    for (const Parameter& p : Parameters().all()) {
        if (reached.contains(p.tag))
            continue;
        bool listed = false;
        for (const char* glob : withoutControl)
            listed = listed || GlobMatches(glob, p.name);
        EXPECT_TRUE(listed) << p.name << " at " << pageOf(p.tag) << ':' << slotOf(p.tag)
                            << " is reached by no control";
    }
}

TEST(ControlNamesTest, AParameterNamesTheControlOfItsViewSlot) {
    EXPECT_EQ(ControlNameOf(*Parameters().find("surround.disco.right.eq.7.q")), "MainQEdit7");
    EXPECT_EQ(ControlNameOf(*Parameters().find("mic2.gain")), "MicInputGainBar");
}

} // namespace
} // namespace kdsp
