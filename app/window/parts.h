#pragma once

#include "app/binding/binding_registry.h"
#include "app/binding/window_controls.h"

#include <QTimer>
#include <QWidget>

namespace kdsp {
class PageControl;
class TabSheet;
} // namespace kdsp

namespace kdsp::build {

// The regions of the main window, each built under `window`. Each hands the
// controls the console works with to `controls` as it creates them: the
// part named, or where a region's controls serve several parts, the whole.
QWidget* TitleStrip(QWidget* window, WindowControls::Title& title);
QWidget* TabRow(QWidget* window, WindowControls& controls);
// The main page control, with the sheets that are built with the window;
// AddSheet builds the others.
QWidget* PageArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls);
// Builds sheet `index` of `pages` in its place, binds its controls and hands
// them to `controls`.
TabSheet* AddSheet(PageControl& pages, int index, BindingRegistry& bindings,
                   WindowControls& controls);
QWidget* GraphArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls);
QWidget* SystemArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls);
// The unlock panel, laid over the page area when shown; hidden at start.
QWidget* UnlockPanel(QWidget* window, WindowControls::Unlock& unlock);
// The timer that hands the last edit to the graph, stopped.
QTimer* GraphTimer(QWidget* window);

QString ConsoleStyleSheet();

} // namespace kdsp::build
