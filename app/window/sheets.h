#pragma once

#include "app/binding/binding_registry.h"
#include "app/binding/window_controls.h"
#include "app/controls/containers.h"

namespace kdsp::build {

// The nine sheets of the main page control, in sheet-index order; each
// hands what it creates for the console to `controls`.
TabSheet* MusicSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls);  // 0
TabSheet* MicSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls);    // 1
TabSheet* EffectSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls); // 2
TabSheet* OutputSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls); // 3
TabSheet* HintSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls);   // 4
TabSheet* RecordSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls); // 5
TabSheet* AuxSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls);    // 6
// 7, never shown
TabSheet* SystemSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls);
TabSheet* DynamicEqSheet(QWidget* parent, BindingRegistry& bindings,
                         WindowControls& controls); // 8

// A band strip with its pan bar under it, in a group box; the strip and
// its bar go to `strip`, the band numbers to `numbers`.
GroupBox* PannedStrip(QWidget* parent, const QString& groupName, const QString& boxName,
                      const QString& barName, int page, int bands, int windowBands, int sheet,
                      BindingRegistry& bindings, WindowControls::PannedStrip& strip,
                      std::vector<StyledLabel*>& numbers);

} // namespace kdsp::build
