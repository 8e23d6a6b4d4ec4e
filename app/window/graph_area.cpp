#include "app/controls/graph_image.h"
#include "app/window/builder.h"
#include "app/window/parts.h"
#include "app/window/pictures.h"
#include "model/addresses.h"

#include <QBoxLayout>

namespace kdsp::build {

namespace {

GroupBox* smallGroup(QWidget* parent, const QString& name,
                     std::initializer_list<std::pair<const char*, const char*>> buttons) {
    auto* group = Make<GroupBox>(parent, name);
    group->setProperty("smallGroup", true);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(3, 2, 3, 2);
    layout->setSpacing(2);
    for (const auto& [buttonName, caption] : buttons) {
        BitmapButton* button =
            Bitmap(group, QString::fromLatin1(buttonName), QString::fromUtf8(caption));
        button->setMinimumWidth(46);
        layout->addWidget(button);
    }
    return group;
}

} // namespace

namespace {

// The small groups above the graph: output modes, equaliser reset and
// pass, the channel copy buttons, the spectrum switches.
QHBoxLayout* groupRow(QWidget* frame, BindingRegistry& bindings) {
    auto* groups = new QHBoxLayout;
    groups->setContentsMargins(4, 0, 0, 0);
    groups->addWidget(smallGroup(frame, QStringLiteral("outputModeGroup"),
                                 {{"outputModeAuto", "自动"},
                                  {"outputModeManual", "手动"},
                                  {"outputModeSing", "唱歌"},
                                  {"outputModeDisco", "热舞"}}));
    GroupBox* pass = smallGroup(frame, QStringLiteral("eqPassGroup"),
                                {{"eqResetButton", "EQ重置"}, {"eq.bypass", "EQ pass"}});
    // The pass button stands for the page shown; the refresh re-points its
    // tag. It starts on the music's first slot past the link.
    auto* passButton = pass->findChildren<BitmapButton*>(Qt::FindDirectChildrenOnly).constLast();
    Bind<TwoStateBinding>(bindings, address::MusicLink, *passButton, nullptr);
    groups->addWidget(pass);
    GroupBox* copy = smallGroup(frame, QStringLiteral("channelLinkGroup"),
                                {{"channelLinkLeft", "音乐左"},
                                 {"channelLinkSame", "同步"},
                                 {"channelLinkRight", "音乐右"}});
    // The left, same and right buttons carry the link state they choose.
    int linkState = 0;
    for (BitmapButton* button : copy->findChildren<BitmapButton*>(Qt::FindDirectChildrenOnly))
        button->setTag(linkState++);
    groups->addWidget(copy);
    groups->addStretch(1);
    groups->addWidget(smallGroup(frame, QStringLiteral("spectrumGroup"),
                                 {{"lowTriggerSwitch", "低触发"}, {"spectrumSwitch", "频谱"}}));
    return groups;
}

// The band markers bandMarker1..bandMarker20, HPF and LPF, and the two read-outs, hidden
// until the graph places them.
void addMarkersAndReadouts(QWidget* surface) {
    for (int i = 0; i < 22; ++i) {
        const QString name = i < 20    ? QStringLiteral("bandMarker%1").arg(i + 1)
                             : i == 20 ? QStringLiteral("highPassMarker")
                                       : QStringLiteral("lowPassMarker");
        auto* marker = Make<MarkerImage>(surface, name);
        marker->setTag(i);
        marker->setPixmap(pictures::PointMarker(i < 20    ? QString::number(i + 1)
                                                : i == 20 ? QStringLiteral("H")
                                                          : QStringLiteral("L")));
        marker->setFixedSize(14, 14);
        marker->setVisible(false);
    }
    auto* readout = Make<StyledLabel>(surface, QStringLiteral("graphReadout"));
    readout->setAlignment(Qt::AlignCenter);
    readout->setProperty("graphReadout", true);
    readout->move(8, 6);
    auto* pass = Make<StyledLabel>(surface, QStringLiteral("graphPassLabel"));
    pass->setCaption(QStringLiteral("EQ PASS"));
    pass->setProperty("graphReadout", true);
    pass->adjustSize();
    pass->move(8, 24);
    pass->setVisible(false);
}

} // namespace

QWidget* GraphArea(QWidget* window, BindingRegistry& bindings) {
    auto* frame = Make<Panel>(window, QStringLiteral("graphFrame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 2, 7, 19);
    layout->setSpacing(2);
    layout->addLayout(groupRow(frame, bindings));

    auto* surface = Make<Panel>(frame, QStringLiteral("graphSurface"));
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    // Left white until the graph is drawn on it.
    auto* image = Make<GraphImage>(surface, QStringLiteral("graphImage"));
    image->setAutoFillBackground(true);
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image->setMinimumSize(200, 100);
    surfaceLayout->addWidget(image);
    auto* graphRow = new QHBoxLayout;
    graphRow->setContentsMargins(48, 0, 0, 0);
    graphRow->addWidget(surface);
    layout->addLayout(graphRow, 1);
    addMarkersAndReadouts(surface);
    return frame;
}

} // namespace kdsp::build
