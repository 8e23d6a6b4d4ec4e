#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <vector>

namespace kdsp {

namespace graph {
class GraphCanvas;
}

// An extra curve on the response graph: levels in dB at frequencies in
// Hz, drawn on the graph's own axes.
struct OverlayCurve {
    std::vector<double> hz; // ascending
    std::vector<double> db; // one per frequency
    QColor colour;
    bool dashed = false;
    bool visible = true;
};

// The named extra curves of the response graph (measurements, targets,
// predictions, the true response), drawn under the EQ curve in the order
// they were first set. Every change emits changed(), on which the graph
// draws its page again.
class GraphOverlays : public QObject {
    Q_OBJECT
public:
    struct Named {
        QString name;
        OverlayCurve curve;
    };

    // Adds the curve `name`, or replaces the one of that name in its place.
    void set(const QString& name, OverlayCurve curve);
    // No curve of that name is fine: nothing changes.
    void remove(const QString& name);
    void setVisible(const QString& name, bool visible);
    // nullptr when there is none of that name.
    const OverlayCurve* find(const QString& name) const;
    // In drawing order.
    const std::vector<Named>& curves() const { return curves_; }

signals:
    void changed();

private:
    Named* named(const QString& name);

    std::vector<Named> curves_;
};

// Draws the visible curves of `overlays` on `canvas` in their order.
void DrawOverlays(graph::GraphCanvas& canvas, const GraphOverlays& overlays);

} // namespace kdsp
