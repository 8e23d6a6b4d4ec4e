/*
 * Shows and commits the system page's three switch pairs, and keeps the input source box, its gain
 * caption and its bilingual label in step with the model. A click on a pair shows the pair and
 * commits the button's state. Choosing linked left and right also links music, Main and Surround,
 * selects channel 1 of each, and calls relinked. showSwitchPairs shows stored values as 0 or 1 and
 * stores them unsent. Source indexes are clamped to the known input sources.
 */
#include "app/editors/system_settings.h"

#include "app/controls/bilingual_caption.h"
#include "app/qt_text.h"
#include "model/addresses.h"
#include "model/value_scales.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

// The switch pairs and the slot each one sets.
struct SwitchPair {
    // Pointer to a Settings member, so one table serves all three pairs.
    WindowControls::OptionPair WindowControls::Settings::*buttons; // value 0, value 1
    Tag slot;
};
constexpr SwitchPair SwitchPairs[] = {
    {&WindowControls::Settings::volumePerMode, address::VolumePerMode},
    {&WindowControls::Settings::keyLock, address::KeyLock},
    {&WindowControls::Settings::lrIndependent, address::LeftRightLocked},
};

// Clamps to the known sources; with 4 sources, for example, 7 becomes 3 and -1 becomes 0.
int sourceIndex(int index) {
    return std::clamp(index, 0, static_cast<int>(InputSources().size()) - 1);
}

} // namespace

// The button's state is returned even when the button is in none of the listed pairs, in which
// case no look changes.
int SystemSettings::showOptionPair(const BitmapButton* button) {
    const int value = button->state();
    const WindowControls& c = controls();
    // Five pairs are searched, the user-manager and remote pairs beyond the three switch pairs.
    for (const auto& [zero, one] :
         {c.settings.volumePerMode, c.settings.keyLock, c.settings.lrIndependent,
          c.settings.userManager, c.pages.remote}) {
        if (button != zero && button != one)
            continue;
        zero->setLook(value == 0 ? Look::Down : Look::Up);
        one->setLook(value == 1 ? Look::Down : Look::Up);
        break;
    }
    return value;
}

SystemSettings::SystemSettings(ParameterModel& model, const ControlBindings& bindings,
                               ValuePresenter& values, const Language& language,
                               std::function<void()> relinked)
    : model_(model), bindings_(bindings), values_(values), language_(language),
      relinked_(std::move(relinked)) {}

void SystemSettings::switchPairClicked(BitmapButton* button) {
    for (const SwitchPair& pair : SwitchPairs) {
        const WindowControls::OptionPair& buttons = controls().settings.*pair.buttons;
        // Which button was pressed matters beyond its state: only the second button of the
        // left-right pair links the channels.
        const bool second = button == buttons[1];
        if (!second && button != buttons[0])
            continue;
        const int value = showOptionPair(button);
        // Without independent left and right, music, Main and Surround are
        // linked from now on, and their views edit the left channel.
        const bool linking = pair.slot == address::LeftRightLocked && second;
        if (linking) {
            // The three link slots are committed ahead of the pair's own value.
            for (Tag link : {address::MusicLink, address::MainLink, address::SurroundLink})
                model_.commitValue(link, 1);
        }
        model_.commitValue(pair.slot, value);
        if (linking) {
            // Each group's selection becomes 1 before relinked_ selects the view again.
            ViewSelection& selection = model_.selection();
            selection.MusicChannels = 1;
            selection.MainChannels = 1;
            selection.SurroundChannels = 1;
            relinked_();
        }
        return;
    }
}

void SystemSettings::applyOptionPair(const WindowControls::OptionPair& pair, Tag slot, int stored) {
    // Any nonzero stored value counts as 1; for example, 2 shows and is stored as 1.
    const int value = stored == 0 ? 0 : 1;
    // A pair on a sheet not built yet shows the value when it is.
    if (BitmapButton* button = pair[static_cast<std::size_t>(value)])
        showOptionPair(button);
    values_.storeUnsent(slot, value);
}

void SystemSettings::showSwitchPairs() {
    const ParameterStore& store = model_.store();
    const ViewValues& view = model_.viewValues();
    const WindowControls::Settings& settings = controls().settings;
    applyOptionPair(settings.lrIndependent, address::LeftRightLocked,
                    store.value(address::LeftRightLocked));
    applyOptionPair(settings.keyLock, address::KeyLock, store.value(address::KeyLock));
    applyOptionPair(settings.volumePerMode, address::VolumePerMode,
                    view.value(address::VolumePerMode));
}

void SystemSettings::inputSourceChanged(const ComboBox* box) {
    // Each source keeps its own gain.
    const int raw = model_.store().value(model_.resolveStoreTag(address::InputGainView));
    model_.viewValues().setValue(address::InputGainView, raw);
    controls().pages.inputGain->setCaption(QtText(FormatValue(5, raw)));
    showSourceLabel(box->itemIndex());
}

void SystemSettings::showSourceLabel(int source) {
    const InputSourceText& text = InputSources()[static_cast<std::size_t>(sourceIndex(source))];
    ShowBilingual(controls().pages.inputLabel, language_, text.chineseVolumeLabel,
                  text.englishVolumeLabel);
}

void SystemSettings::showInputLabel() {
    auto* source = controls().pages.inputBox;
    // A box with no item chosen (index -1) falls back to the view's stored source.
    showSourceLabel(source->itemIndex() >= 0 ? source->itemIndex()
                                             : model_.viewValues().value(address::InputSource));
}

void SystemSettings::showInputSources() {
    // The source list follows the box's highest source and the language.
    auto* source = controls().pages.inputBox;
    // The highest source is clamped, so the loop below adds items 0 through last and never reads
    // past the source table.
    const int last = sourceIndex(model_.store().value(address::HighestSource));
    source->clear();
    for (int i = 0; i <= last; ++i) {
        const InputSourceText& text = InputSources()[static_cast<std::size_t>(i)];
        source->addItem(
            QtText(language_ == Language::Chinese ? text.chineseName : text.englishName));
    }
    // The stored source is chosen only after the box is refilled.
    source->setItemIndex(model_.viewValues().value(address::InputSource));
}

} // namespace kdsp
