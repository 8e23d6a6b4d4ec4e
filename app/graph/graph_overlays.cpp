/*
 * Keeps the named overlay curves of the response graph and draws them. Names are looked up by
 * linear search, so set replaces a curve in its place and keeps drawing order; changed() is
 * emitted only when a curve is added, replaced, removed or changes visibility.
 */
#include "app/graph/graph_overlays.h"

#include "graph/overlay_points.h"
#include "graph/qt/graph_canvas.h"

#include <algorithm>

namespace kdsp {

GraphOverlays::Named* GraphOverlays::named(const QString& name) {
    const auto it = std::ranges::find(curves_, name, &Named::name);
    return it == curves_.end() ? nullptr : &*it;
}

void GraphOverlays::set(const QString& name, OverlayCurve curve) {
    if (Named* existing = named(name))
        existing->curve = std::move(curve);
    else
        curves_.push_back({name, std::move(curve)});
    emit changed();
}

void GraphOverlays::remove(const QString& name) {
    // Every curve of that name goes; nothing is emitted when none matched.
    const auto removed = std::erase_if(curves_, [&](const Named& n) { return n.name == name; });
    if (removed > 0)
        emit changed();
}

void GraphOverlays::setVisible(const QString& name, bool visible) {
    Named* existing = named(name);
    // Setting the visibility a curve already has emits nothing, so it causes no repaint.
    if (existing == nullptr || existing->curve.visible == visible)
        return;
    existing->curve.visible = visible;
    emit changed();
}

const OverlayCurve* GraphOverlays::find(const QString& name) const {
    const auto it = std::ranges::find(curves_, name, &Named::name);
    return it == curves_.end() ? nullptr : &it->curve;
}

void DrawOverlays(graph::GraphCanvas& canvas, const GraphOverlays& overlays) {
    for (const GraphOverlays::Named& n : overlays.curves()) {
        if (!n.curve.visible)
            continue;
        // Each curve is mapped through the canvas's current scale, so it follows the graph's axes.
        const auto points = graph::OverlayPoints(canvas.scale(), n.curve.hz, n.curve.db);
        canvas.drawOverlay(points, n.curve.colour, n.curve.dashed);
    }
}

} // namespace kdsp
