/*
 * Fills a WindowControls with pointers to the controls of the built window. Controls bound to a
 * parameter come from the binding registry through BoundControls, looked up by the parameter they
 * show. All other controls are found under the window by object name through the Collector, whose
 * overloads fill single members, option pairs, fixed arrays and panned strips. A failed lookup of
 * either kind stops the program with qFatal, so every member that is collected ends up non-null.
 * The bound members are taken first, then the named ones section by section.
 */
#include "app/window/collect_controls.h"

#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/graph_image.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"

#include <QAction>
#include <QTimer>
#include <string>

namespace kdsp {

namespace {

class Collector {
public:
    explicit Collector(QWidget& window) : window_(window) {}

    // findChild searches all descendants of the window, not just its direct children, and takes an
    // object of type T with that name. A missing control, or one of another type, stops the
    // program.
    template <class T> void operator()(T*& member, const std::string& name) {
        member = window_.findChild<T*>(QString::fromStdString(name));
        if (member == nullptr)
            qFatal("the window lacks %s", name.c_str());
    }
    // The first name fills slot 0 and the second fills slot 1; for example, "keyLockOff" and then
    // "keyLockOn".
    void operator()(WindowControls::OptionPair& pair, const char* first, const char* second) {
        (*this)(pair[0], first);
        (*this)(pair[1], second);
    }
    // The names may be any indexable list of at least N entries; each entry is copied into a
    // std::string before the lookup.
    template <class T, std::size_t N, class Names>
    void operator()(std::array<T*, N>& group, const Names& names) {
        for (std::size_t i = 0; i < N; ++i)
            (*this)(group[i], std::string(names[i]));
    }
    void operator()(WindowControls::PannedStrip& strip, const char* box, const char* pan) {
        (*this)(strip.box, box);
        (*this)(strip.pan, pan);
        // The band width is the column width the band strips are built with, which lets the strip
        // scroll by whole bands.
        strip.bandWidth = build::BandColumnWidth;
    }

private:
    QWidget& window_;
};

void collectPages(Collector& take, WindowControls::Pages& c) {
    take(c.area, "viewPages");
    take(c.inputLabel, "inputGainLabel");
    take(c.musicStrip, "musicBandStrip", "musicBandPan");
    take(c.micLimiter, "micLimiterGroup");
    take(c.micGate, "micGateGroup");
    take(c.micStrip, "micBandStrip", "micBandPan");
    take(c.effectPages, "effectPages");
    take(c.outputMix, "outputMixGroup");
    take(c.outputLimiter, "outputLimiterGroup");
    take(c.outputCrossover, "outputCrossoverGroup");
    take(c.outputBands, "outputBandGroup");
    take(c.leftDelayLabel, "leftDelayLabel");
    take(c.rightDelayLabel, "rightDelayLabel");
    take(c.outputStrip, "outputBandStrip", "outputBandPan");
    take(c.hintModeGroup, "hintModeGroup");
    take(c.auxPages, "auxPages");
    take(c.auxHintModeGroup, "auxHintModeGroup");
    take(c.remote, "remoteControlOff", "remoteControlOn");
    take(c.deviceId, "deviceIdLabel");
}

void collectGraph(Collector& take, WindowControls::Graph& c) {
    take(c.frame, "graphFrame");
    take(c.surface, "graphSurface");
    take(c.image, "graphImage");
    take(c.readout, "graphReadout");
    take(c.passLabel, "graphPassLabel");
    // Markers 0 to 19 are bandMarker1 to bandMarker20; the two after them are the high-pass and
    // low-pass markers.
    for (std::size_t i = 0; i < 20; ++i)
        take(c.markers[i], "bandMarker" + std::to_string(i + 1));
    take(c.markers[20], "highPassMarker");
    take(c.markers[21], "lowPassMarker");
    take(c.spectrum, "spectrumSwitch");
    take(c.lowTrigger, "lowTriggerSwitch");
    take(c.outputModes, "outputModeGroup");
    take(c.autoMode, "outputModeAuto");
    take(c.manualMode, "outputModeManual");
    take(c.passGroup, "eqPassGroup");
    take(c.eqReset, "eqResetButton");
    take(c.channelLinkGroup, "channelLinkGroup");
}

void collectSettings(Collector& take, WindowControls::Settings& c) {
    take(c.pages, "settingsPages");
    // Each entry matches a volume channel, in the order of c.volumes, with its start marker and
    // value control. c.volumes may hold at most these three channels. The maximum marker is named
    // from its parameter; for the mic channel that is "system.volume.max.mic.marker".
    const struct {
        const char* channel;
        const char* startMarker;
        const char* value;
    } channels[] = {{"music", "musicStartMarker", "musicVolumeValue"},
                    {"mic", "micStartMarker", "micVolumeValue"},
                    {"effect", "effectStartMarker", "effectVolumeValue"}};
    for (std::size_t i = 0; i < c.volumes.size(); ++i) {
        const std::string maximum = std::string("system.volume.max.") + channels[i].channel;
        WindowControls::VolumeChannel& v = c.volumes[i];
        take(v.startMarker, channels[i].startMarker);
        take(v.maximumMarker, MarkerName(maximum));
        take(v.value, channels[i].value);
    }
    take(c.oldPassword, "oldPasswordEdit");
    take(c.checkPassword, "checkPasswordButton");
    take(c.newPassword, "newPasswordEdit");
    take(c.changePassword, "changePasswordButton");
    take(c.host, "hostEdit");
    take(c.port, "portEdit");
    const struct {
        const char* box;
        const char* name;
        const char* recall;
        const char* store; // none in the auxiliary page's group
    } modes[] = {
        {"system.mode", "systemModeNameEdit", "systemModeRecall", "systemModeStore"},
        {"system.hint_mode", "hintModeNameEdit", "hintModeRecall", "hintModeStore"},
        {"auxHintModeBox", "auxHintModeNameEdit", "auxHintModeRecall", nullptr},
    };
    // Only the third group's box is found by name here. The boxes of the first two groups are
    // bound controls that collectBound has already set. The auxiliary group has no store button,
    // so its store member is left as it was.
    for (std::size_t i = 0; i < c.modes.size(); ++i) {
        WindowControls::ModeGroup& group = c.modes[i];
        if (i == 2)
            take(group.box, modes[i].box);
        take(group.name, modes[i].name);
        take(group.recall, modes[i].recall);
        if (modes[i].store != nullptr)
            take(group.store, modes[i].store);
    }
    const struct {
        const char* list;
        const char* name;
        const char* save;
        const char* load;
        const char* remove;
    } files[] = {
        {"setupFileList", "setupFileNameEdit", "setupFileSave", "setupFileLoad", "setupFileDelete"},
        {"hintFileList", "hintFileNameEdit", "hintFileSave", "hintFileLoad", "hintFileDelete"},
    };
    // c.files may hold no more entries than the two rows of this table.
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        take(c.files[i].list, files[i].list);
        take(c.files[i].name, files[i].name);
        take(c.files[i].save, files[i].save);
        take(c.files[i].load, files[i].load);
        take(c.files[i].remove, files[i].remove);
    }
    // The volume-per-mode and left-right pairs carry the names OptionButtonName gives their
    // parameters, which AssignedTags maps to the pair's tag. The key-lock and role pairs use plain
    // names.
    take(c.volumePerMode, "system.volume.per_mode.off", "system.volume.per_mode.on");
    take(c.keyLock, "keyLockOff", "keyLockOn");
    take(c.lrIndependent, "system.lr_locked.off", "system.lr_locked.on");
    take(c.userManager, "roleUser", "roleManager");
}

void collectGroups(Collector& take, WindowControls::Groups& c) {
    take(c.viewSelectors, ViewSelectorNames);
    take(c.effectSelectors, EffectSelectorNames);
    take(c.hintSelectors, HintSelectorNames);
    take(c.linkButtons, LinkButtonNames);
    take(c.outputModeButtons, OutputModeButtonNames);
    take(c.factoryModeButtons, FactoryModeButtonNames);
    // Each sheet's labels are appended in band order, one for each name BandNumberLabelNames
    // lists; a sheet with no names gets none.
    for (std::size_t sheet = 0; sheet < c.numberLabels.size(); ++sheet) {
        for (const std::string& name : BandNumberLabelNames(static_cast<int>(sheet)))
            take(c.numberLabels[sheet].emplace_back(), name);
    }
    for (const std::string& name : ReverbBandNumberLabelNames())
        take(c.reverbNumberLabels.emplace_back(), name);
}

// The controls bound to a parameter, by the parameter's view tag.
class BoundControls {
public:
    explicit BoundControls(BindingRegistry& bindings) : bindings_(bindings) {}

    // Looks up the parameter's view tag in the registry and checks that the binding there is of
    // kind B. An empty slot, or a binding of another kind, stops the program and names the
    // parameter.
    template <class B> B& at(std::string_view parameter) const {
        const Parameter& shown = build::ParameterNamed(parameter);
        ControlBinding* bound = bindings_.at(shown.viewTag);
        B* binding = bound != nullptr ? bound->as<B>() : nullptr;
        if (binding == nullptr)
            qFatal("the window binds no control of its kind to %.*s",
                   static_cast<int>(parameter.size()), parameter.data());
        return *binding;
    }
    // Spin buttons are kept apart from the slot bindings, so a linear search finds the first one
    // on the tag.
    SpinButtons* spinAt(Tag tag) const {
        for (SpinButtons* spin : bindings_.spins()) {
            if (spin->tag() == tag)
                return spin;
        }
        qFatal("the window has no spin buttons on slot %d", tag);
    }

private:
    BindingRegistry& bindings_;
};

void collectBound(const BoundControls& bound, WindowControls& c) {
    c.pages.inputBox = &bound.at<ChoiceBinding>("music.input.source").box();
    // The gain edit of the first RCA input stands for the input gain; its spin buttons are the
    // ones on its binding's tag.
    const auto& gain = bound.at<EditBinding>("music.input.rca1.gain");
    c.pages.inputGain = &gain.edit();
    c.pages.inputGainSpin = bound.spinAt(gain.tag());
    const auto& rightDelay = bound.at<BarBinding>("main.sing.right.delay");
    c.pages.rightDelayBar = &rightDelay.bar();
    c.pages.rightDelayPane = rightDelay.readout();
    c.pages.leftMute = &bound.at<TwoStateBinding>("main.sing.left.mute").button();
    c.pages.rightMute = &bound.at<TwoStateBinding>("main.sing.right.mute").button();
    // Bands 0 to 2 are aux.music.1 to aux.music.3 and bands 3 to 5 are aux.mic.1 to aux.mic.3;
    // band 4, for example, reads "aux.mic.2.gain". Row 0 holds each edit and row 1 its read-out,
    // the second showing the tables give the auxiliary page's gains.
    for (std::size_t band = 0; band < 6; ++band) {
        const std::string gainOf = std::string(band < 3 ? "aux.music." : "aux.mic.") +
                                   std::to_string(band % 3 + 1) + ".gain";
        const auto& edit = bound.at<EditBinding>(gainOf);
        c.pages.auxGainEdits[0][band] = &edit.edit();
        c.pages.auxGainEdits[1][band] = edit.readout();
    }
    // The pass button starts on the slot it shares with the music's link.
    c.graph.eqPass = &bound.at<TwoStateBinding>("music.link").button();
    const char* channels[] = {"music", "mic", "effect"};
    // A channel's current, start and maximum bars belong to three separate parameters; for the
    // second channel the start bar is bound to "system.volume.start.mic".
    for (std::size_t i = 0; i < c.settings.volumes.size(); ++i) {
        const std::string channel = channels[i];
        WindowControls::VolumeChannel& v = c.settings.volumes[i];
        v.current = &bound.at<BarBinding>("system.volume." + channel).bar();
        v.start = &bound.at<BarBinding>("system.volume.start." + channel).bar();
        v.maximum = &bound.at<BarBinding>("system.volume.max." + channel).bar();
    }
    c.settings.modes[0].box = &bound.at<ChoiceBinding>("system.mode").box();
    c.settings.modes[1].box = &bound.at<ChoiceBinding>("system.hint_mode").box();
}

} // namespace

// collectBound sets only the bound members, and the named lookups that follow fill other members,
// so neither pass overwrites the other.
WindowControls CollectWindowControls(QWidget& window, BindingRegistry& bindings) {
    Collector take(window);
    WindowControls c;
    collectBound(BoundControls(bindings), c);
    take(c.title.accessLabel, "accessCodeLabel");
    take(c.title.accessEdit, "accessCodeEdit");
    take(c.title.caption, "titleCaption");
    take(c.title.undo, "undoButton");
    take(c.title.redo, "redoButton");
    take(c.title.tunings[0], "tuningAButton");
    take(c.title.tunings[1], "tuningBButton");
    take(c.title.compare, "compareButton");
    take(c.title.fileMenu, "fileMenuButton");
    take(c.tabs.language, "languageButton");
    take(c.tabs.linkLabel, "linkStatusLabel");
    take(c.tabs.link, "connectButton");
    take(c.tabs.unlink, "disconnectButton");
    take(c.tabs.focusSink, "editFocusSink");
    collectPages(take, c.pages);
    collectGraph(take, c.graph);
    collectSettings(take, c.settings);
    take(c.unlock.panel, "unlockPanel");
    take(c.unlock.password, "unlockPasswordEdit");
    take(c.unlock.ok, "unlockConfirm");
    collectGroups(take, c.groups);
    return c;
}

} // namespace kdsp
