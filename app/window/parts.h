#pragma once

#include "app/binding/binding_registry.h"

#include <QTimer>
#include <QWidget>

namespace kdsp::build {

// The regions of the main window, each built under `window`.
QWidget* TitleStrip(QWidget* window);
QWidget* TabRow(QWidget* window);
QWidget* PageArea(QWidget* window, BindingRegistry& bindings);
QWidget* GraphArea(QWidget* window, BindingRegistry& bindings);
QWidget* SystemArea(QWidget* window, BindingRegistry& bindings);
// The unlock panel, laid over the page area when shown; hidden at start.
QWidget* UnlockPanel(QWidget* window);
// The timer that hands the last edit to the graph, stopped.
QTimer* GraphTimer(QWidget* window);

QString ConsoleStyleSheet();

} // namespace kdsp::build
