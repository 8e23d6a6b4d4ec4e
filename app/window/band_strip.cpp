/*
 * Builds the band strips of the EQ pages. BandColumn makes one band's column: its number, four
 * type letters, type box, frequency edit with spin buttons, vertical gain bar and edit, and one Q
 * edit with spin buttons. Every control is bound to a slot offset from bandSlot of the page and
 * band. BandRow sets count columns side by side from a given band, and BandScrollBox puts a row
 * from band 1 in a scroll box without scroll bars.
 */
#include "app/window/band_strip.h"

#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "model/value_scales.h"

#include <QBoxLayout>

namespace kdsp::build {

namespace {

// The type list's wording depends on the page: every DEQ band, then music band 12 alone, then all
// others.
BandTypeSpelling spellingOf(int page, int band) {
    if (page == PageDeq)
        return BandTypeSpelling::DynamicEq;
    if (page == PageMusic && band == 12)
        return BandTypeSpelling::MusicBand12;
    return BandTypeSpelling::Standard;
}

ValueKind kindShownBy(const std::string& control) {
    return ParameterShownBy(control).kind;
}

QHBoxLayout* tightRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// A click on the number chooses the band's frequency edit: caption - 1
// bands past the first frequency slot of the tag's page.
StyledLabel* bandNumber(QWidget* column, const std::string& name, int page, int band, int first) {
    auto* number = Make<StyledLabel>(column, Name(name));
    number->setCaption(QString::number(band));
    number->setAlignment(Qt::AlignCenter);
    number->setClickable(true);
    // The tag here is the page itself, not a slot.
    number->setTag(page);
    // Worked through: band 3 subtracts 2 * SlotsPerBand from its own frequency slot.
    number->setFirstFrequencySlot(first + BandFrequency - (band - 1) * SlotsPerBand);
    number->setProperty("bandNumber", true);
    number->setOpaque(false);
    return number;
}

QHBoxLayout* typeLetters(QWidget* column, const SlotBinding& type,
                         std::array<StyledLabel*, 4>& made) {
    auto* letters = tightRow();
    // The letters are named after type.companions[0..3] in this order, so the type slot needs four
    // companion names.
    const char* letterTexts[] = {"BY", "P", "LS", "HS"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* letter = Make<StyledLabel>(column, Name(type.companions[i]));
        letter->setCaption(QString::fromLatin1(letterTexts[i]));
        letter->setAlignment(Qt::AlignCenter);
        letter->setClickable(true);
        letter->setProperty("typeLetter", true);
        letter->setHighlighted(false);
        letters->addWidget(letter);
        made[i] = letter;
    }
    return letters;
}

} // namespace

QWidget* BandColumn(QWidget* parent, int page, int band, const std::string& numberLabel,
                    BindingRegistry& bindings, std::vector<StyledLabel*>& numbers) {
    // band is counted from 1, bandSlot from 0.
    const int first = bandSlot(page, band - 1);
    const SlotBinding& type = Bindings().at(page, first + BandType);
    const SlotBinding& frequency = Bindings().at(page, first + BandFrequency);
    const SlotBinding& gain = Bindings().at(page, first + BandGain);
    const SlotBinding& qPeaking = Bindings().at(page, first + BandQPeaking);
    const SlotBinding& qShelf = Bindings().at(page, first + BandQShelf);
    // When the peaking Q has no spin companion, the spin buttons take the shelf Q's name and drive
    // the shelf slot.
    const bool spinOnShelf = qPeaking.companions[0].empty();
    const std::string& qSpin = spinOnShelf ? qShelf.companions[0] : qPeaking.companions[0];
    const auto tagOf = [page, first](int offset) { return makeTag(page, first + offset); };

    auto* column = new QWidget(parent);
    column->setObjectName(QString());
    column->setFixedWidth(BandColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(1);

    StyledLabel* number = bandNumber(column, numberLabel, page, band, first);
    numbers.push_back(number);
    layout->addWidget(number);
    std::array<StyledLabel*, 4> letters{};
    layout->addLayout(typeLetters(column, type, letters));

    auto* modeBox = Combo(column, Name(type.control), BandTypeItems(spellingOf(page, band)),
                          kindShownBy(type.control));
    layout->addWidget(modeBox);
    // Besides the box, the type drives the letter labels through a TypeLetterBinding, which
    // highlights the letter of the current type.
    Bind<ChoiceBinding>(bindings, tagOf(BandType), *modeBox,
                        &bindings.make<TypeLetterBinding>(letters));

    auto* frequencyRow = tightRow();
    Edit* frequencyEdit =
        NumberEdit(column, Name(frequency.control), kindShownBy(frequency.control));
    frequencyRow->addWidget(frequencyEdit);
    Bind<EditBinding>(bindings, tagOf(BandFrequency), *frequencyEdit, nullptr, nullptr);
    auto* frequencySpin = Make<SpinButtons>(column, Name(SpinButtonsName(frequency.control)));
    frequencySpin->setTag(tagOf(BandFrequency));
    bindings.addSpin(*frequencySpin);
    frequencyRow->addWidget(frequencySpin);
    layout->addLayout(frequencyRow);

    // The gain bar runs 0 to 180 and is driven by the gain edit's binding below.
    auto* gainBar = Bar(column, Name(gain.companions[0]), 0, 180, Qt::Vertical);
    gainBar->setMinimumHeight(30);
    layout->addWidget(gainBar, 1, Qt::AlignHCenter);

    Edit* gainEdit = NumberEdit(column, Name(gain.control), kindShownBy(gain.control));
    layout->addWidget(gainEdit);
    Bind<EditBinding>(bindings, tagOf(BandGain), *gainEdit, gainBar, nullptr);

    auto* qRow = tightRow();
    Edit* qEdit = NumberEdit(column, Name(qPeaking.control), kindShownBy(qPeaking.control));
    qRow->addWidget(qEdit);
    // One edit shows the Q slot of the band's type; it carries the shelf's.
    auto& q = Bind<EditBinding>(bindings, tagOf(BandQPeaking), *qEdit, nullptr, nullptr);
    // Both Q slots are bound to the same edit, so a shelf band shows its Q there as well.
    bindings.bind(tagOf(BandQShelf), q);
    auto* spin = Make<SpinButtons>(column, Name(qSpin));
    spin->setTag(tagOf(spinOnShelf ? BandQShelf : BandQPeaking));
    bindings.addSpin(*spin);
    qRow->addWidget(spin);
    layout->addLayout(qRow);
    return column;
}

QWidget* BandRow(QWidget* parent, int page, int first, int count,
                 const std::vector<std::string>& numberLabels, BindingRegistry& bindings,
                 std::vector<StyledLabel*>& numbers) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // numberLabels needs count entries; columns are bands first to first + count - 1.
    for (int i = 0; i < count; ++i)
        layout->addWidget(BandColumn(row, page, first + i,
                                     numberLabels[static_cast<std::size_t>(i)], bindings, numbers));
    layout->addStretch(1);
    return row;
}

ScrollBox* BandScrollBox(QWidget* parent, const QString& name, int page, int count,
                         const std::vector<std::string>& numberLabels, BindingRegistry& bindings,
                         std::vector<StyledLabel*>& numbers) {
    auto* box = Make<ScrollBox>(parent, name);
    // A scroll box row always starts at band 1.
    box->setWidget(BandRow(box, page, 1, count, numberLabels, bindings, numbers));
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // At least three columns stay visible whatever the window's width.
    box->setMinimumWidth(3 * BandColumnWidth);
    return box;
}

} // namespace kdsp::build
