/*
 * Builds the console window: a fixed title strip above a scroll area. The scrolled contents hold
 * the tab row, a left column with the page area over the graph, and the system area on the right.
 * The unlock panel floats over the page area. buildSheet builds the remaining sheets on demand and
 * announces each with sheetBuilt. An event filter on the scrolled contents re-centres the unlock
 * panel on every resize. closeEvent lets an optional guard veto closing before closing is emitted.
 */
#include "app/window/main_window.h"

#include "app/controls/containers.h"
#include "app/window/parts.h"
#include "app/window/pictures.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QScrollArea>

namespace kdsp {

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      bindings_(PhaseFaces{pictures::PhaseNormal(), pictures::PhaseInverted()}) {
    setObjectName(QStringLiteral("KdspMainWindow"));
    setWindowTitle(QStringLiteral("KaraoKe Digital Signal Processor"));
    setWindowIcon(pictures::AppIcon());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(build::ConsoleStyleSheet());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build::TitleStrip(this, controls_.title));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("WindowScrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // Scrolls by wheel and bars; the keyboard stays with the controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(buildContents());
    layout->addWidget(scroll_, 1);

    controls_.graphTimer = build::GraphTimer(this);

    setMinimumSize(MinimumSize);
    resize(DesignWidth, DesignHeight);
}

QWidget* MainWindow::buildContents() {
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("WindowContents"));
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build::TabRow(contents, controls_));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(3, 3, 3, 3);
    body->setSpacing(4);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    QWidget* pages = build::PageArea(contents, bindings_, controls_);
    // Enough for a band strip; taller windows give both the strips and
    // the graph more height, the graph the larger share.
    pages->setMinimumHeight(250);
    // Stretch 2 against the graph's 3: extra height goes two fifths to the pages and three fifths
    // to the graph.
    left->addWidget(pages, 2);
    left->addWidget(build::GraphArea(contents, bindings_, controls_), 3);
    body->addLayout(left, 1);
    body->addWidget(build::SystemArea(contents, bindings_, controls_));
    layout->addLayout(body, 1);

    // The panel is created under the contents but added to no layout. placeUnlockPanel sets its
    // position.
    build::UnlockPanel(contents, controls_.unlock);
    // Watching the contents widget delivers the resize events that re-centre the panel.
    contents->installEventFilter(this);
    return contents;
}

void MainWindow::buildSheet(int index) {
    // A sheet that is already built is skipped, so a second call neither rebuilds it nor emits
    // again.
    if (controls_.built(index))
        return;
    build::AddSheet(*controls_.pages.area, index, bindings_, controls_);
    emit sheetBuilt(index);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the scrolled contents trigger placement. Every event is still passed on to
    // the base class, not consumed.
    if (event->type() == QEvent::Resize && watched == scroll_->widget())
        placeUnlockPanel();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // With no guard set, the window always closes.
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
}

void MainWindow::placeUnlockPanel() {
    QWidget* panel = controls_.unlock.panel;
    const QWidget* pages = controls_.pages.area;
    // Both are null until buildContents has created them.
    if (panel == nullptr || pages == nullptr)
        return;
    panel->adjustSize();
    // The page area's rectangle in the coordinates of the contents, which is the panel's parent.
    const QRect area(pages->mapTo(scroll_->widget(), QPoint(0, 0)), pages->size());
    // Centres the panel on that area. For example, an area centred at (600, 200) and a 300 x 40
    // panel give a top-left of (450, 180).
    panel->move(area.center() - QPoint(panel->width() / 2, panel->height() / 2));
    // Lifts the panel above its siblings so the pages never cover it.
    panel->raise();
}

} // namespace kdsp
