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

    template <class T> void operator()(T*& member, const std::string& name) {
        member = window_.findChild<T*>(QString::fromStdString(name));
        if (member == nullptr)
            qFatal("the window lacks %s", name.c_str());
    }
    void operator()(WindowControls::OptionPair& pair, const char* first, const char* second) {
        (*this)(pair[0], first);
        (*this)(pair[1], second);
    }
    template <class T, std::size_t N, class Names>
    void operator()(std::array<T*, N>& group, const Names& names) {
        for (std::size_t i = 0; i < N; ++i)
            (*this)(group[i], std::string(names[i]));
    }
    void operator()(WindowControls::PannedStrip& strip, const char* box, const char* pan) {
        (*this)(strip.box, box);
        (*this)(strip.pan, pan);
        strip.bandWidth = build::BandColumnWidth;
    }

private:
    QWidget& window_;
};

void collectPages(Collector& take, WindowControls::Pages& c) {
    take(c.area, "FormPageItem");
    take(c.inputLabel, "InputLabel");
    take(c.musicStrip, "MusScrollBox", "MusPanScrollBar");
    take(c.micLimiter, "AdvGroupBox1");
    take(c.micGate, "AdvGroupBox16");
    take(c.micStrip, "MicScrollBox", "MicPanScrollBar");
    take(c.effectPages, "EffPageControl");
    take(c.outputMix, "AdvGroupBox6");
    take(c.outputLimiter, "OutLimiteGroup");
    take(c.outputCrossover, "OutLHPGroup");
    take(c.outputBands, "AdvGroupBox21");
    take(c.leftDelayLabel, "OutLDelayLabel");
    take(c.rightDelayLabel, "Label157");
    take(c.outputStrip, "MainScrollBox", "MainPanScrollBar");
    take(c.hintModePage, "HintModePage");
    take(c.auxPages, "AuxPageCtrol");
    take(c.hintLoadGroup, "SysHintLoadGrop");
    take(c.remote, "SysRemoteBtn1", "SysRemoteBtn2");
    take(c.deviceId, "DeviceIDLabel");
}

void collectGraph(Collector& take, WindowControls::Graph& c) {
    take(c.frame, "AdvPanel1");
    take(c.surface, "AdvPanel2");
    take(c.image, "Image1");
    take(c.readout, "EQlabel");
    take(c.passLabel, "EQPassLabel");
    for (std::size_t i = 0; i < 20; ++i)
        take(c.markers[i], "EP" + std::to_string(i + 1));
    take(c.markers[20], "HPF");
    take(c.markers[21], "LPF");
    take(c.spectrum, "PinPPBtn");
    take(c.lowTrigger, "PinDCFBtn");
    take(c.outputModes, "SingleDiscoGrop");
    take(c.autoMode, "AutoModeBtn");
    take(c.manualMode, "ManulModeBtn");
    take(c.passGroup, "EQPassGrop");
    take(c.eqReset, "EQResetBtn");
    take(c.copyGroup, "CopyGrop");
}

void collectSettings(Collector& take, WindowControls::Settings& c) {
    take(c.pages, "AdvPageControl1");
    const struct {
        const char* channel;
        const char* startMarker;
        const char* value;
    } channels[] = {{"Mus", "MusStartImage", "musLabel"},
                    {"Mic", "MicStartImage", "micLabel"},
                    {"Eff", "EffStartImage", "EffLabel"}};
    for (std::size_t i = 0; i < c.volumes.size(); ++i) {
        const std::string stem = channels[i].channel;
        WindowControls::VolumeChannel& v = c.volumes[i];
        take(v.startMarker, channels[i].startMarker);
        take(v.maximumMarker, stem + "MaxImage");
        take(v.value, channels[i].value);
    }
    take(c.oldPassword, "PassPanelLabel1");
    take(c.checkPassword, "RzBmpButton22");
    take(c.newPassword, "NewPassLabel1");
    take(c.changePassword, "RzBmpButton23");
    take(c.host, "IPstrEdit");
    take(c.port, "IPPortStrEdit");
    const struct {
        const char* box;
        const char* name;
        const char* recall;
        const char* store; // none in the auxiliary page's group
    } modes[] = {
        {"SysModeBox", "PresetModeEdit", "SysLoadModeBtn", "SysSaveModeBtn"},
        {"SysMode2Box", "PresetMode2Edit", "SysLoad2ModeBtn", "SysSave2ModeBtn"},
        {"SysMode3Box", "PresetMode3Edit", "SysLoad3ModeBtn", nullptr},
    };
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
        {"ValueListEditor1", "FileEdit", "RzBmpButton120", "RzBmpButton119", "MenuItem1"},
        {"ValueListEditor2", "FileEdit2", "HintSavetoPCBtn", "HintLoadPCBtn", "MenuItem2"},
    };
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        take(c.files[i].list, files[i].list);
        take(c.files[i].name, files[i].name);
        take(c.files[i].save, files[i].save);
        take(c.files[i].load, files[i].load);
        take(c.files[i].remove, files[i].remove);
    }
    take(c.volumePerMode, "SysVolRunBtn1", "SysVolRunBtn2");
    take(c.keyLock, "SysPanelBtn1", "SysPanelBtn2");
    take(c.lrIndependent, "SysLRBtn1", "SysLRBtn2");
    take(c.userManager, "SysUserBtn", "SysManagerBtn");
}

void collectGroups(Collector& take, WindowControls::Groups& c) {
    take(c.viewSelectors, ViewSelectorNames);
    take(c.effectSelectors, EffectSelectorNames);
    take(c.hintSelectors, HintSelectorNames);
    take(c.linkButtons, LinkButtonNames);
    take(c.outputModeButtons, OutputModeButtonNames);
    take(c.factoryModeButtons, FactoryModeButtonNames);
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

    template <class B> B& at(std::string_view parameter) const {
        const Parameter& shown = build::ParameterNamed(parameter);
        ControlBinding* bound = bindings_.at(shown.viewTag);
        B* binding = bound != nullptr ? bound->as<B>() : nullptr;
        if (binding == nullptr)
            qFatal("the window binds no control of its kind to %.*s",
                   static_cast<int>(parameter.size()), parameter.data());
        return *binding;
    }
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
    const auto& gain = bound.at<EditBinding>("music.input.rca1.gain");
    c.pages.inputGain = &gain.edit();
    c.pages.inputGainSpin = bound.spinAt(gain.tag());
    const auto& rightDelay = bound.at<BarBinding>("main.sing.right.delay");
    c.pages.rightDelayBar = &rightDelay.bar();
    c.pages.rightDelayPane = rightDelay.readout();
    c.pages.leftMute = &bound.at<TwoStateBinding>("main.sing.left.mute").button();
    c.pages.rightMute = &bound.at<TwoStateBinding>("main.sing.right.mute").button();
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

WindowControls CollectWindowControls(QWidget& window, BindingRegistry& bindings) {
    Collector take(window);
    WindowControls c;
    collectBound(BoundControls(bindings), c);
    take(c.title.accessLabel, "SysLogoLabel");
    take(c.title.accessEdit, "SysLogoEdit");
    take(c.title.caption, "RzLabel9");
    take(c.title.undo, "UndoBtn");
    take(c.title.redo, "RedoBtn");
    take(c.title.tunings[0], "SlotABtn");
    take(c.title.tunings[1], "SlotBBtn");
    take(c.title.compare, "CompareBtn");
    take(c.title.fileMenu, "FileMenuBtn");
    take(c.tabs.language, "RzToolButton11");
    take(c.tabs.linkLabel, "LinkLabel");
    take(c.tabs.link, "LinkBtn");
    take(c.tabs.unlink, "UnLinkBtn");
    take(c.tabs.focusSink, "Examplexx");
    collectPages(take, c.pages);
    collectGraph(take, c.graph);
    collectSettings(take, c.settings);
    take(c.unlock.panel, "FirstCheckGrop");
    take(c.unlock.password, "PanelPassWordEdit");
    take(c.unlock.ok, "RzBmpButton4");
    collectGroups(take, c.groups);
    return c;
}

} // namespace kdsp
