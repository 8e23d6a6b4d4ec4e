/*
 * Checks the tables that bind each view page and slot to a named control, its read-out and its
 * companion widgets, and the naming that ties catalogued parameters to those controls. Bindings()
 * feeds AssignedTags, which gives each control name one tag. The parameter catalogue feeds
 * ControlNameOf and FirstParameterShownBy. ResolveStoreTag turns a view slot, under a
 * ViewSelection and the values in a ParameterStore, into the store slot it edits. The tests read
 * only shared, read-only tables, so they need no order among them.
 */
#include "app/window/control_names.h"
#include "model/address_resolution.h"

#include <gtest/gtest.h>
#include <set>

namespace kdsp {
namespace {

// Each case names one view slot and everything bound there. An empty control means the slot binds
// nothing, as in the cases at the end of the table.
TEST(BindingTablesTest, TellingRowsBindTheirNamedControls) {
    // The four companion names are filled by kind: TypeLabels uses all four, TriggerButtons three,
    // SpinButtons and GainBar one, None none; unused entries are empty.
    struct Case {
        int page, slot;
        const char* control;
        const char* readout;
        CompanionKind kind;
        std::array<const char*, 4> companions;
    } cases[] = {
        // Both Q slots of a band share the Q edit; the spin buttons sit on +3.
        {3, 38, "mic.eq.5.q", "", CompanionKind::SpinButtons, {"mic.eq.5.q.spin", "", "", ""}},
        {3, 39, "mic.eq.5.q", "", CompanionKind::None, {"", "", "", ""}},
        {0,
         20,
         "music.eq.3.type",
         "",
         CompanionKind::TypeLabels,
         {"music.eq.3.type.bypass", "music.eq.3.type.peak", "music.eq.3.type.low_shelf",
          "music.eq.3.type.high_shelf"}},
        {0, 22, "music.eq.3.gain", "", CompanionKind::GainBar, {"music.eq.3.gain.bar", "", "", ""}},
        {0, 84, "music.eq.15.q", "", CompanionKind::None, {"", "", "", ""}},
        {0,
         0,
         "music.input.gain",
         "",
         CompanionKind::SpinButtons,
         {"music.input.gain.spin", "", "", ""}},
        {0, 8, "eq.bypass", "", CompanionKind::None, {"", "", "", ""}},
        {0,
         92,
         "music.main_hpf.freq",
         "music.main_hpf.freq.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        // Page 21: music bands 1..3, then microphone bands 1..3.
        {21,
         1,
         "aux.music.1.type",
         "",
         CompanionKind::TypeLabels,
         {"aux.music.1.type.bypass", "aux.music.1.type.peak", "aux.music.1.type.low_shelf",
          "aux.music.1.type.high_shelf"}},
        {21,
         16,
         "aux.mic.1.type",
         "",
         CompanionKind::TypeLabels,
         {"aux.mic.1.type.bypass", "aux.mic.1.type.peak", "aux.mic.1.type.low_shelf",
          "aux.mic.1.type.high_shelf"}},
        {21,
         18,
         "aux.mic.1.gain",
         "aux.mic.1.gain.readout",
         CompanionKind::GainBar,
         {"aux.mic.1.gain.bar", "", "", ""}},
        {21, 29, "aux.mic.3.q", "", CompanionKind::None, {"", "", "", ""}},
        {21, 30, "aux.mic.3.q", "", CompanionKind::SpinButtons, {"aux.mic.3.q.spin", "", "", ""}},
        {21, 42, "aux.mic.3.gain_min", "", CompanionKind::None, {"", "", "", ""}},
        {22, 5, "hint.eq.1.q", "", CompanionKind::SpinButtons, {"hint.eq.1.q.spin", "", "", ""}},
        // The dynamic equaliser: triggers at 1, 11, 21, bands at 2, 12, 22.
        {2,
         1,
         "deq.1.trigger",
         "",
         CompanionKind::TriggerButtons,
         {"deq.1.trigger.off", "deq.1.trigger.below", "deq.1.trigger.above", ""}},
        {2,
         12,
         "deq.2.eq.type",
         "",
         CompanionKind::TypeLabels,
         {"deq.2.eq.type.bypass", "deq.2.eq.type.peak", "deq.2.eq.type.low_shelf",
          "deq.2.eq.type.high_shelf"}},
        {2, 24, "deq.3.eq.gain", "", CompanionKind::GainBar, {"deq.3.eq.gain.bar", "", "", ""}},
        {2, 30, "deq.3.ratio", "deq.3.ratio.readout", CompanionKind::None, {"", "", "", ""}},
        // The right delay and mute are entered for Main and Surround alike.
        {10,
         10,
         "output.right.delay",
         "output.right.delay.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        {14,
         10,
         "output.right.delay",
         "output.right.delay.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        {14, 11, "output.right.mute", "", CompanionKind::None, {"", "", "", ""}},
        {8, 11, "output.mute", "", CompanionKind::None, {"", "", "", ""}},
        {30, 34, "system.hint_mode", "", CompanionKind::None, {"", "", "", ""}},
        // A view page standing for several blocks names its rows for the
        // view (every output, either microphone); one block's, as it is.
        {8,
         0,
         "output.mix.music.level",
         "output.mix.music.level.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        {20,
         0,
         "record.mix.music.level",
         "record.mix.music.level.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        {20,
         13,
         "record.hpf.freq",
         "record.hpf.freq.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        {3, 10, "mic.hpf.freq", "mic.hpf.freq.readout", CompanionKind::None, {"", "", "", ""}},
        {7, 5, "reverb.time", "reverb.time.readout", CompanionKind::None, {"", "", "", ""}},
        {25,
         4,
         "system.volume.max.music",
         "system.volume.max.music.readout",
         CompanionKind::None,
         {"", "", "", ""}},
        // Slots without a control.
        {0, 9, "", "", CompanionKind::None, {"", "", "", ""}},
        {3, 13, "", "", CompanionKind::None, {"", "", "", ""}},
        {8, 20, "", "", CompanionKind::None, {"", "", "", ""}},
        {9, 10, "", "", CompanionKind::None, {"", "", "", ""}},
        {30, 4, "", "", CompanionKind::None, {"", "", "", ""}},
    };
    // Bindings() is looked up anew for every case, so the same shared table answers all of them.
    for (const Case& c : cases) {
        // Failures are labelled with the slot, for example "3:38", since one loop covers every
        // case.
        SCOPED_TRACE(testing::Message() << c.page << ":" << c.slot);
        const SlotBinding& binding = Bindings().at(c.page, c.slot);
        // The expected names are C strings, so EXPECT_EQ compares text through the binding's
        // string comparison, and "" matches an empty name.
        EXPECT_EQ(binding.control, c.control);
        EXPECT_EQ(binding.readout, c.readout);
        EXPECT_EQ(binding.companionKind, c.kind);
        // Companions are compared one position at a time, and the index is printed, so a
        // misordered label set shows which entry moved.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(binding.companions[i], c.companions[i]) << i;
    }
}

// When one control name is bound at several slots, AssignedTags keeps the tag of the later slot.
// mic.eq.5.q sits at 3:38 and 3:39 and gets 3:39, while its spin buttons, bound only at 3:38, keep
// 3:38. output.right.delay, bound on pages 10 and 14, gets 14:10.
TEST(BindingTablesTest, ALaterSlotWinsTheTag) {
    // The result maps a control name to an entry holding the tag and, for type labels, a band
    // type.
    const auto tags = AssignedTags(Bindings());
    struct Case {
        const char* control;
        Tag tag;
        // For a type label this is its position among the four labels, 0 for bypass up to 3 for
        // high_shelf. For every other control it is empty.
        std::optional<int> bandType;
    } cases[] = {
        {"mic.eq.5.q", makeTag(3, 39), {}},
        {"mic.eq.5.q.spin", makeTag(3, 38), {}},
        {"output.right.delay", makeTag(14, 10), {}},
        {"output.right.delay.readout", makeTag(14, 10), {}},
        {"output.right.mute", makeTag(14, 11), {}},
        {"music.eq.3.type.bypass", 20, 0},
        {"music.eq.3.type.high_shelf", 20, 3},
        {"aux.mic.1.gain.bar", makeTag(21, 18), {}},
        {"aux.mic.1.gain.readout", makeTag(21, 18), {}},
        {"eq.bypass", 8, {}},
        {"system.volume.max.mic.marker", makeTag(25, 3), {}},
        {"system.volume.per_mode.on", makeTag(25, 9), {}},
        {"system.lr_locked.off", makeTag(30, 3), {}},
    };
    // Companion names appear here as well as main controls, so AssignedTags covers the companions
    // too.
    for (const Case& c : cases) {
        const auto it = tags.find(c.control);
        // ASSERT_NE ends the test at the first missing name, because `it` must not be dereferenced
        // at end().
        ASSERT_NE(it, tags.end()) << c.control;
        EXPECT_EQ(it->second.tag, c.tag) << c.control;
        // An empty optional matches only an entry without a band type, so a band type on a
        // non-label entry fails.
        EXPECT_EQ(it->second.bandType, c.bandType) << c.control;
    }
    // The trigger buttons keep their own tags, which are their values.
    EXPECT_EQ(tags.count("deq.1.trigger.below"), 0u);
}

// The window gives a control the kind (and a bar the range) of the first
// parameter it shows; the others it shows must not need another.
TEST(ControlNamesTest, AControlShowsParametersOfOneKindAndOneBarRange) {
    // Over the whole catalogue, each parameter that names a control must share its kind with the
    // lowest-tagged parameter that control shows.
    for (const Parameter& p : Parameters().all()) {
        const std::string& control = ControlNameOf(p);
        // Parameters no control edits, such as music.link, have an empty control name and are
        // skipped.
        if (control.empty())
            continue;
        const Parameter* first = FirstParameterShownBy(control);
        ASSERT_NE(first, nullptr) << p.name;
        // "First" is by tag: no parameter of the control may come before the one
        // FirstParameterShownBy returns.
        EXPECT_LE(first->tag, p.tag) << p.name;
        EXPECT_EQ(first->kind, p.kind) << p.name << " beside " << first->name;
        // The binding comes from the parameter's view slot, not its store slot, because the widget
        // type is decided by the view.
        const SlotBinding& binding = Bindings().at(p.viewTag);
        // A track bar with its read-out.
        if (!binding.readout.empty() && binding.companionKind == CompanionKind::None) {
            // Only a plain track bar with a read-out, with no companions, must also share the
            // bound range; gain bars and other kinds may differ.
            EXPECT_EQ(first->lower, p.lower) << p.name << " beside " << first->name;
            EXPECT_EQ(first->upper, p.upper) << p.name << " beside " << first->name;
        }
    }
    // Named spot checks. Several store parameters resolve to one control, and the first by tag is
    // the one expected.
    const struct {
        const char* control;
        const char* first; // nullptr: it shows no parameter
    } cases[] = {
        {"output.right.delay", "main.sing.right.delay"},
        {"mic.eq.5.q", "mic1.eq.5.q"},
        {"music.input.gain", "music.input.rca1.gain"},
        {"deq.2.trigger", "deq.2.trigger"},
        {"output.right.delay.readout", nullptr}, // a read-out, not the control
        {"connectButton", nullptr},
    };
    // A read-out or a control with no parameter behind it, such as connectButton, must yield
    // nullptr.
    for (const auto& c : cases) {
        const Parameter* shown = FirstParameterShownBy(c.control);
        if (c.first == nullptr) {
            EXPECT_EQ(shown, nullptr) << c.control;
            continue;
        }
        // ASSERT_NE guards the dereference of `shown` on the next line.
        ASSERT_NE(shown, nullptr) << c.control;
        EXPECT_EQ(shown->name, c.first) << c.control;
    }
}

// Every store slot a bound control can stand for, under every view
// selection and input source, has an entry; the entries no control reaches
// are the flags and commands the console sets by other means.
TEST(ControlNamesTest, EveryUsedSlotHasAnEntry) {
    // The set gathers, without duplicates, every store slot that any bound view slot resolves to
    // across all selections tried.
    std::set<Tag> reached;
    // Pages 10 and 14 are added to the view pages, since they too hold bound slots (the right
    // delay and mute).
    std::vector<int> viewPages(ViewPages.begin(), ViewPages.end());
    viewPages.push_back(10);
    viewPages.push_back(14);
    // `i` runs 0 to 2 and picks the other pages. For i=2: music page 0, microphone page 3, effect
    // page 7, hint page 24. Music and microphone alternate between two pages, while effect and
    // hint take three each.
    for (int i = 0; i < 3; ++i) {
        // Each output page from 8 to 19 is tried, twelve in all.
        for (int output = 8; output <= 19; ++output) {
            for (int mode = 0; mode < 2; ++mode) {
                // With 3 × 12 × 2 × 6 loops, 432 selections are resolved, each with music slot 88
                // set to 0 through 5.
                for (int source = 0; source <= 5; ++source) {
                    ViewSelection selection;
                    selection.CurrentMusicPage = i % 2;
                    selection.CurrentMicPage = 3 + i % 2;
                    selection.CurrentEffectPage = 5 + i;
                    selection.CurrentHintPage = 22 + i;
                    selection.CurrentOutputPage = output;
                    selection.OutputModeOffset = mode;
                    // Each run starts from a fresh store, so only slot 88 differs between runs.
                    ParameterStore store;
                    store.setValue(PageMusic, 88, source);
                    for (int page : viewPages) {
                        // SlotCount is indexed by page, so the int page is cast to size_t.
                        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)];
                             ++slot) {
                            const std::string& control = Bindings().at(page, slot).control;
                            // Unbound slots and the EqPassButtonName control are left out of the
                            // walk.
                            if (control.empty() || control == EqPassButtonName)
                                continue;
                            // Resolution depends on both the selection and the store value, so the
                            // same view slot can add several store tags.
                            reached.insert(ResolveStoreTag(makeTag(page, slot), selection, store));
                        }
                    }
                }
            }
        }
    }
    // Each reached store slot must be catalogued; a failure prints it as page:slot.
    for (Tag tag : reached)
        EXPECT_NE(Parameters().find(tag), nullptr) << pageOf(tag) << ':' << slotOf(tag);

    // Catalogued parameters that no control reached must match one of these name patterns.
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
    // The reverse check: a catalogue entry outside `reached` must be one of the listed kinds.
    for (const Parameter& p : Parameters().all()) {
        if (reached.contains(p.tag))
            continue;
        bool listed = false;
        // Once a pattern matches, `||` skips the remaining GlobMatches calls.
        for (const char* glob : withoutControl)
            listed = listed || GlobMatches(glob, p.name);
        EXPECT_TRUE(listed) << p.name << " at " << pageOf(p.tag) << ':' << slotOf(p.tag)
                            << " is reached by no control";
    }
}

// A control shared by several parameters is named for what they share
// under the view's name; the parts the view chooses (channel, mode, which
// output, microphone, echo or hint) are left out.
TEST(ControlNamesTest, AParameterNamesTheControlOfItsViewSlot) {
    // Each case gives a catalogued parameter and the control name ControlNameOf must derive for
    // it. An empty expected name means no control.
    const struct {
        const char* parameter;
        const char* control;
    } cases[] = {
        {"surround.disco.right.eq.7.q", "output.eq.7.q"},
        {"surround.disco.right.eq.7.shelf_q", "output.eq.7.q"}, // one edit for both Qs
        {"center.sing.delay", "output.delay"},
        {"surround.sing.right.delay", "output.right.delay"}, // only right channels there
        {"mic2.gain", "mic.gain"},
        {"echo_b.delay", "echo.delay"},
        {"music.right.eq.2.freq", "music.eq.2.freq"},
        {"music.input.usb.gain", "music.input.gain"},
        {"hint3.eq.1.type", "hint.eq.1.type"},
        {"reverb.time", "reverb.time"}, // a view of one block keeps the name
        {"record.left.mute", "record.left.mute"},
        {"aux.mic.2.gain_max", "aux.mic.2.gain_max"},
        {"system.volume.start.effect", "system.volume.start.effect"},
        {"mic1.eq.bypass", "eq.bypass"},
        {"music.link", ""},
        {"system.lr_locked", ""},
    };
    for (const auto& c : cases) {
        const Parameter* parameter = Parameters().find(c.parameter);
        // ASSERT_NE ends the test before a null parameter is dereferenced, which catches renamed
        // catalogue entries.
        ASSERT_NE(parameter, nullptr) << c.parameter;
        // The expected names are C strings, so they compare as text against the returned
        // std::string.
        EXPECT_EQ(ControlNameOf(*parameter), c.control) << c.parameter;
    }
}

} // namespace
} // namespace kdsp
