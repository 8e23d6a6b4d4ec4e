/*
 * Builds the graph frame: a row of small button groups above a surface that carries the graph
 * image, 22 hidden markers and two read-outs. Each widget made is written into controls.graph or
 * controls.groups, for the window to use later. The markers and read-outs are children of the
 * surface, created after the image and kept out of its layout, so they stack above the image and
 * are placed by position rather than by the layout.
 */
#include "app/controls/graph_image.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/parts.h"
#include "app/window/pictures.h"
#include "model/addresses.h"

#include <QBoxLayout>

namespace kdsp::build {

namespace {

// A button of a small group: its name, its caption and where it goes.
struct SmallButton {
    std::string_view name;
    const char* caption;
    // A reference to the slot in WindowControls, so smallGroup stores each button it makes
    // straight into the window's controls.
    BitmapButton*& made;
};

// Each button gets a minimum width of 46 so short captions still give buttons of similar size.
GroupBox* smallGroup(QWidget* parent, const QString& name,
                     std::initializer_list<SmallButton> buttons) {
    auto* group = Make<GroupBox>(parent, name);
    group->setProperty("smallGroup", true);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(3, 2, 3, 2);
    layout->setSpacing(2);
    for (const SmallButton& button : buttons) {
        button.made = Bitmap(group, Name(button.name), QString::fromUtf8(button.caption));
        button.made->setMinimumWidth(46);
        layout->addWidget(button.made);
    }
    return group;
}

// The small groups above the graph: output modes, equaliser reset and
// pass, the channel copy buttons, the spectrum switches.
QHBoxLayout* groupRow(QWidget* frame, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Graph& made = controls.graph;
    WindowControls::Groups& groups = controls.groups;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 0, 0);
    // The sing and disco buttons fill outputModeButtons[0] and [1], their index being the output
    // mode offset.
    made.outputModes =
        smallGroup(frame, QStringLiteral("outputModeGroup"),
                   {{"outputModeAuto", "自动", made.autoMode},
                    {"outputModeManual", "手动", made.manualMode},
                    {OutputModeButtonNames[0], "唱歌", groups.outputModeButtons[0]},
                    {OutputModeButtonNames[1], "热舞", groups.outputModeButtons[1]}});
    row->addWidget(made.outputModes);
    // The pass button's name "eq.bypass" is the same text as EqPassButtonName.
    made.passGroup = smallGroup(
        frame, QStringLiteral("eqPassGroup"),
        {{"eqResetButton", "EQ重置", made.eqReset}, {"eq.bypass", "EQ pass", made.eqPass}});
    // The pass button stands for the page shown; the refresh re-points its
    // tag. It starts on the music's first slot past the link.
    Bind<TwoStateBinding>(bindings, address::MusicLink, *made.eqPass, nullptr);
    row->addWidget(made.passGroup);
    made.channelLinkGroup = smallGroup(frame, QStringLiteral("channelLinkGroup"),
                                       {{LinkButtonNames[0], "音乐左", groups.linkButtons[0]},
                                        {LinkButtonNames[1], "同步", groups.linkButtons[1]},
                                        {LinkButtonNames[2], "音乐右", groups.linkButtons[2]}});
    // The left, same and right buttons carry the link state they choose.
    int linkState = 0;
    // This must come after the channel link group is built, because the loop reads the pointers
    // smallGroup has just stored; tags come out as left 0, same 1, right 2.
    for (BitmapButton* button : groups.linkButtons)
        button->setTag(linkState++);
    row->addWidget(made.channelLinkGroup);
    // The stretch pushes the spectrum group to the right end of the row.
    row->addStretch(1);
    row->addWidget(smallGroup(frame, QStringLiteral("spectrumGroup"),
                              {{"lowTriggerSwitch", "低触发", made.lowTrigger},
                               {"spectrumSwitch", "频谱", made.spectrum}}));
    return row;
}

// The band markers bandMarker1..bandMarker20, HPF and LPF, and the two read-outs, hidden
// until the graph places them.
void addMarkersAndReadouts(QWidget* surface, WindowControls::Graph& made) {
    // Indices 0..19 become bandMarker1..bandMarker20, labelled "1".."20"; index 20 becomes
    // highPassMarker with "H" and index 21 lowPassMarker with "L". Each marker's tag is its index,
    // so for i = 20 the tag is 20, and made.markers must hold at least 22 entries.
    for (int i = 0; i < 22; ++i) {
        const QString name = i < 20    ? QStringLiteral("bandMarker%1").arg(i + 1)
                             : i == 20 ? QStringLiteral("highPassMarker")
                                       : QStringLiteral("lowPassMarker");
        auto* marker = made.markers[static_cast<std::size_t>(i)] = Make<MarkerImage>(surface, name);
        marker->setTag(i);
        marker->setPixmap(pictures::PointMarker(i < 20    ? QString::number(i + 1)
                                                : i == 20 ? QStringLiteral("H")
                                                          : QStringLiteral("L")));
        marker->setFixedSize(14, 14);
        marker->setVisible(false);
    }
    auto* readout = made.readout = Make<StyledLabel>(surface, QStringLiteral("graphReadout"));
    readout->setAlignment(Qt::AlignCenter);
    readout->setProperty("graphReadout", true);
    // Placed by hand because it is not in the surface's layout.
    readout->move(8, 6);
    auto* pass = made.passLabel = Make<StyledLabel>(surface, QStringLiteral("graphPassLabel"));
    pass->setCaption(QStringLiteral("EQ PASS"));
    pass->setProperty("graphReadout", true);
    // The label sits outside any layout, so it is sized to its caption before being moved to (8,
    // 24), just below the read-out at (8, 6).
    pass->adjustSize();
    pass->move(8, 24);
    pass->setVisible(false);
}

} // namespace

QWidget* GraphArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Graph& made = controls.graph;
    auto* frame = Make<Panel>(window, QStringLiteral("graphFrame"));
    made.frame = frame;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 2, 7, 19);
    layout->setSpacing(2);
    layout->addLayout(groupRow(frame, bindings, controls));

    auto* surface = Make<Panel>(frame, QStringLiteral("graphSurface"));
    made.surface = surface;
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    // Left white until the graph is drawn on it.
    auto* image = made.image = Make<GraphImage>(surface, QStringLiteral("graphImage"));
    image->setAutoFillBackground(true);
    // With an Ignored policy the image's own size hint plays no part, so it takes whatever space
    // the surface gives, but never less than the 200 by 100 minimum.
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image->setMinimumSize(200, 100);
    surfaceLayout->addWidget(image);
    auto* graphRow = new QHBoxLayout;
    // The 48-pixel left margin shifts the surface right within the frame.
    graphRow->setContentsMargins(48, 0, 0, 0);
    graphRow->addWidget(surface);
    // Stretch factor 1 gives the graph row all the height the button row above does not use.
    layout->addLayout(graphRow, 1);
    // Called after the image has been added, so the markers and read-outs, created later as its
    // siblings, are drawn on top of it.
    addMarkersAndReadouts(surface, made);
    return frame;
}

} // namespace kdsp::build
