#pragma once

#include "app/binding/binding_registry.h"
#include "app/controls/containers.h"
#include "app/controls/labels.h"

#include <string>
#include <vector>

namespace kdsp::build {

// Width of one band's column, room for "20200Hz" beside its spin buttons;
// the strips scroll by whole bands.
inline constexpr int BandColumnWidth = 74;

// The editors of band `band` (from 1) of view page `page`, named as the
// binding tables name them, with the number label `numberLabel` above
// them; the label joins `numbers`.
QWidget* BandColumn(QWidget* parent, int page, int band, const std::string& numberLabel,
                    BindingRegistry& bindings, std::vector<StyledLabel*>& numbers);

// Bands first..first+count-1 side by side, numbered from the label list
// (its first entry labels band `first`); the labels join `numbers` in
// band order.
QWidget* BandRow(QWidget* parent, int page, int first, int count,
                 const std::vector<std::string>& numberLabels, BindingRegistry& bindings,
                 std::vector<StyledLabel*>& numbers);

// A horizontally scrolled strip of all `count` bands of `page`; the window
// of the strip is moved by its pan bar or by the band highlighting.
ScrollBox* BandScrollBox(QWidget* parent, const QString& name, int page, int count,
                         const std::vector<std::string>& numberLabels, BindingRegistry& bindings,
                         std::vector<StyledLabel*>& numbers);

} // namespace kdsp::build
