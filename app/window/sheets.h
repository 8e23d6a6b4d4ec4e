#pragma once

#include "app/binding/binding_registry.h"
#include "app/controls/containers.h"

namespace kdsp::build {

// The nine sheets of the main page control, in sheet-index order.
TabSheet* MusicSheet(QWidget* parent, BindingRegistry& bindings);     // 0
TabSheet* MicSheet(QWidget* parent, BindingRegistry& bindings);       // 1
TabSheet* EffectSheet(QWidget* parent, BindingRegistry& bindings);    // 2
TabSheet* OutputSheet(QWidget* parent, BindingRegistry& bindings);    // 3
TabSheet* HintSheet(QWidget* parent, BindingRegistry& bindings);      // 4
TabSheet* RecordSheet(QWidget* parent, BindingRegistry& bindings);    // 5
TabSheet* AuxSheet(QWidget* parent, BindingRegistry& bindings);       // 6
TabSheet* SystemSheet(QWidget* parent, BindingRegistry& bindings);    // 7, never shown
TabSheet* DynamicEqSheet(QWidget* parent, BindingRegistry& bindings); // 8

// A band strip with its pan bar under it, in a group box.
GroupBox* PannedStrip(QWidget* parent, const QString& groupName, const QString& boxName,
                      const QString& barName, int page, int bands, int windowBands, int sheet,
                      BindingRegistry& bindings);

} // namespace kdsp::build
