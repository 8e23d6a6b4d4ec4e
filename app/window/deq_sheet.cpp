/*
 * Builds the dynamic equaliser sheet as three side-by-side sections, each a detector column beside
 * a band column on PageDeq. The detector shows three trigger buttons over a hidden choice box that
 * holds the trigger's value, then threshold, attack, release and ratio bar rows. The trigger
 * buttons take their object names from the companions of the trigger's slot in Bindings(), so the
 * names match what the tables expect. Every section's band number labels go into
 * controls.groups.numberLabels[8].
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"
#include "model/value_scales.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

namespace {

GroupBox* section(QWidget* parent, int n, BindingRegistry& bindings,
                  std::vector<StyledLabel*>& numbers) {
    // The section number appears in the object name and in both captions, so section 2 becomes
    // "dynamicEqSection2" and "Dynamic EQ 2".
    const QString number = QString::number(n);
    GroupBox* group = Group(parent, QStringLiteral("dynamicEqSection%1").arg(n),
                            "动态均衡" + number, "Dynamic EQ " + number);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* detector = new QVBoxLayout;
    auto* triggers = new QHBoxLayout;
    // For n = 2 this prefix gives "deq.2.trigger", "deq.2.threshold" and so on.
    const std::string prefix = "deq." + std::to_string(n);
    const Parameter& trigger = ParameterNamed(prefix + ".trigger");
    // The captions follow companion positions 0..2, which the trigger companions keep as their
    // tags Off, Below and Above.
    const char* captions[] = {"关闭", "低启动", "高启动"};
    std::array<BitmapButton*, 3> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i] = Bitmap(group, Name(Bindings().at(trigger.viewTag).companions[i]),
                         QString::fromUtf8(captions[i]));
        triggers->addWidget(made[i]);
    }
    detector->addLayout(triggers);
    // The trigger's value lives in a box nobody sees; the buttons drive it.
    ComboBox* box = Combo(group, ControlName(trigger), TriggerItems(), trigger.kind);
    box->setVisible(false);
    // The choice binding sits on the hidden box at the trigger's view tag, and a TriggerBinding
    // made in the registry over the three buttons is passed to it.
    Bind<ChoiceBinding>(bindings, trigger.viewTag, *box, &bindings.make<TriggerBinding>(made));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    const BarRow rows[] = {
        {prefix + ".threshold"}, {prefix + ".attack"}, {prefix + ".release"}, {prefix + ".ratio"}};
    AddBarRows(grid, group, rows, bindings);
    detector->addLayout(grid);
    detector->addStretch(1);
    layout->addLayout(detector, 1);
    // Section n takes element n - 1 of sheet 8's label names, so section 3 reads index 2 and the
    // list must hold at least three names.
    layout->addWidget(BandColumn(group, PageDeq, n,
                                 BandNumberLabelNames(8)[static_cast<std::size_t>(n - 1)], bindings,
                                 numbers));
    return group;
}

} // namespace

TabSheet* DynamicEqSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("dynamicEqSheet"), QStringLiteral("动态均衡"),
                            QStringLiteral("Dynamic EQ"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    // All three sections append to the same label vector, so it fills in section order.
    for (int n = 1; n <= 3; ++n)
        layout->addWidget(section(sheet, n, bindings, controls.groups.numberLabels[8]));
    return sheet;
}

} // namespace kdsp::build
