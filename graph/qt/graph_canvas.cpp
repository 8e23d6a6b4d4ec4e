#include "graph/qt/graph_canvas.h"

#include "graph/grid.h"
#include "graph/spline.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kdsp::graph {

namespace {

QRgb ToQRgb(Rgb colour) {
    return qRgb(colour.r, colour.g, colour.b);
}

} // namespace

void GraphCanvas::rebuild(QSize size, qreal pixelRatio) {
    const int width = std::max(size.width(), 2);
    const int height = std::max(size.height(), 2);
    size_ = QSize(width, height);
    ratio_ = std::max(pixelRatio, qreal(1));
    scale_ = ScaleForImage(width, height);
    picture_ = QImage(device(width), device(height), QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio_);
    picture_.fill(ToQRgb(FieldColour));
    // The grid is the background: drawing it marks nothing (and the marks
    // of the old size do not fit the new one).
    drawnLeft_.clear();
    drawnRight_.clear();
    staleTop_ = 0;
    staleBottom_ = -1;
    for (const StrokedLine& line : GridLines(scale_))
        stroke(line.line, line.pen);
    background_ = picture_.copy();
    const auto rows = static_cast<std::size_t>(picture_.height());
    drawnLeft_.assign(rows, picture_.width());
    drawnRight_.assign(rows, -1);
    drawnTop_ = 0;
    drawnBottom_ = -1;
    staleLeft_.assign(rows, picture_.width());
    staleRight_.assign(rows, -1);
    staleTop_ = 0;
    staleBottom_ = -1;
}

void GraphCanvas::markDrawn(QRect area) {
    area &= picture_.rect();
    if (area.isEmpty() || drawnLeft_.empty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto row = static_cast<std::size_t>(y);
        drawnLeft_[row] = std::min(drawnLeft_[row], area.left());
        drawnRight_[row] = std::max(drawnRight_[row], area.right());
    }
    if (drawnTop_ > drawnBottom_) {
        drawnTop_ = area.top();
        drawnBottom_ = area.bottom();
    } else {
        drawnTop_ = std::min(drawnTop_, area.top());
        drawnBottom_ = std::max(drawnBottom_, area.bottom());
    }
}

void GraphCanvas::restore() {
    // What was drawn becomes what is to be restored; nothing is copied yet.
    if (staleTop_ > staleBottom_) {
        std::swap(drawnLeft_, staleLeft_);
        std::swap(drawnRight_, staleRight_);
        staleTop_ = drawnTop_;
        staleBottom_ = drawnBottom_;
    } else {
        for (int y = drawnTop_; y <= drawnBottom_; ++y) {
            const auto row = static_cast<std::size_t>(y);
            staleLeft_[row] = std::min(staleLeft_[row], drawnLeft_[row]);
            staleRight_[row] = std::max(staleRight_[row], drawnRight_[row]);
            drawnLeft_[row] = picture_.width();
            drawnRight_[row] = -1;
        }
        if (drawnTop_ <= drawnBottom_) {
            staleTop_ = std::min(staleTop_, drawnTop_);
            staleBottom_ = std::max(staleBottom_, drawnBottom_);
        }
    }
    drawnTop_ = 0;
    drawnBottom_ = -1;
}

void GraphCanvas::restoreRow(int y) const {
    // Copies into the existing pixels, no allocation per paint; a curve
    // alone leaves most of a large picture untouched.
    const auto row = static_cast<std::size_t>(y);
    const int left = staleLeft_[row];
    const int right = staleRight_[row];
    if (left > right)
        return;
    const auto* from = reinterpret_cast<const QRgb*>(background_.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
    std::memcpy(to + left, from + left, static_cast<std::size_t>(right - left + 1) * sizeof(QRgb));
    staleLeft_[row] = picture_.width();
    staleRight_[row] = -1;
}

void GraphCanvas::finishRestore() const {
    for (int y = staleTop_; y <= staleBottom_; ++y)
        restoreRow(y);
    staleTop_ = 0;
    staleBottom_ = -1;
}

int GraphCanvas::device(int logical) const {
    return static_cast<int>(std::floor(logical * ratio_ + 1e-9));
}

QRect GraphCanvas::deviceArea(QRect logical) const {
    return QRect(QPoint(device(logical.left()), device(logical.top())),
                 QPoint(device(logical.right() + 1) - 1, device(logical.bottom() + 1) - 1));
}

void GraphCanvas::stroke(const Line& line, const Pen& pen) {
    finishRestore();
    const int across = std::max(pen.width, 1);
    int left = std::min(line.from.x, line.to.x);
    int right = std::max(line.from.x, line.to.x);
    int top = std::min(line.from.y, line.to.y);
    int bottom = std::max(line.from.y, line.to.y);
    if (line.from.y == line.to.y) {
        top = line.from.y - (across - 1);
        bottom = line.from.y;
    } else if (line.from.x == line.to.x) {
        left = line.from.x - (across - 1);
        right = line.from.x;
    } else {
        QPainter painter(&picture_);
        painter.setPen(QPen(QColor(ToQRgb(pen.colour)), across));
        painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
        markDrawn(deviceArea(QRect(QPoint(left, top), QPoint(right, bottom))
                                 .adjusted(-across, -across, across, across)));
        return;
    }
    left = device(std::max(left, 0));
    top = device(std::max(top, 0));
    right = device(std::min(right, size_.width() - 1) + 1) - 1;
    bottom = device(std::min(bottom, size_.height() - 1) + 1) - 1;
    if (left > right || top > bottom)
        return;
    markDrawn(QRect(QPoint(left, top), QPoint(right, bottom)));
    const QRgb colour = ToQRgb(pen.colour);
    const auto count = static_cast<std::size_t>(right - left + 1);
    for (int y = top; y <= bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        std::fill_n(row + left, count, colour);
    }
}

bool GraphCanvas::fillColumns(const std::vector<Line>& lines, const Pen& pen) {
    const int width = size_.width();
    const int height = size_.height();
    // Only vertical lines standing on the bottom edge: then the drawing is
    // one column top per pixel column, filled row by row so that memory
    // is written in order (a column at a time strides across the picture).
    columnTops_.assign(static_cast<std::size_t>(width), height);
    int highest = height;
    const int across = std::max(pen.width, 1);
    for (const Line& line : lines) {
        if (line.from.x != line.to.x || std::max(line.from.y, line.to.y) < height - 1)
            return false;
        const int top = std::max(std::min(line.from.y, line.to.y), 0);
        const int first = std::max(line.from.x - (across - 1), 0);
        const int last = std::min(line.from.x, width - 1);
        for (int x = first; x <= last; ++x) {
            int& column = columnTops_[static_cast<std::size_t>(x)];
            column = std::min(column, top);
        }
        highest = std::min(highest, top);
    }
    // The same tops by device column and in device rows.
    const int deviceWidth = picture_.width();
    const int deviceHeight = picture_.height();
    deviceTops_.resize(static_cast<std::size_t>(deviceWidth));
    for (int x = 0, column = 0; x < deviceWidth; ++x) {
        while (column + 1 < width && device(column + 1) <= x)
            ++column;
        const int top = columnTops_[static_cast<std::size_t>(column)];
        deviceTops_[static_cast<std::size_t>(x)] = top >= height ? deviceHeight : device(top);
    }
    const int deviceHighest = highest >= height ? deviceHeight : device(highest);
    markDrawn(QRect(0, deviceHighest, deviceWidth, deviceHeight - deviceHighest));
    const QRgb colour = ToQRgb(pen.colour);
    // Neighbouring columns of one top form a run (a bar is one): each row
    // fills the runs that reach it and writes no other pixel.
    columnRuns_.clear();
    for (int x = 0; x < deviceWidth;) {
        const int top = deviceTops_[static_cast<std::size_t>(x)];
        int end = x + 1;
        while (end < deviceWidth && deviceTops_[static_cast<std::size_t>(end)] == top)
            ++end;
        if (top < deviceHeight)
            columnRuns_.push_back({x, end - x, top});
        x = end;
    }
    for (int y = deviceHighest; y < deviceHeight; ++y) {
        restoreRow(y);
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (const ColumnRun& run : columnRuns_) {
            if (run.top <= y)
                std::fill_n(row + run.left, run.count, colour);
        }
    }
    return true;
}

void GraphCanvas::drawSpectrum(const SpectrumDrawing& drawing) {
    if (!fillColumns(drawing.lines, SpectrumPen)) {
        for (const Line& line : drawing.lines)
            stroke(line, SpectrumPen);
    }
    finishRestore();
    if (drawing.polyline.size() >= 2) {
        QPolygon polygon;
        polygon.reserve(static_cast<qsizetype>(drawing.polyline.size()));
        for (const Point& p : drawing.polyline)
            polygon.append(QPoint(p.x, p.y));
        QPainter painter(&picture_);
        painter.setPen(QPen(QColor(ToQRgb(SpectrumPen.colour)), SpectrumPen.width));
        painter.drawPolyline(polygon);
        const int margin = SpectrumPen.width + 1;
        markDrawn(deviceArea(polygon.boundingRect().adjusted(-margin, -margin, margin, margin)));
    }
}

void GraphCanvas::drawCurve(std::span<const Point> points, QColor colour) {
    finishRestore();
    if (points.size() < 2)
        return;
    if (!std::equal(points.begin(), points.end(), outlinePoints_.begin(), outlinePoints_.end())) {
        QPainterPath path(QPointF(points[0].x, points[0].y));
        outlineAreas_.clear();
        QPointF start = path.currentPosition();
        for (const BezierPiece& piece : CardinalSpline(points, CurveTension)) {
            const QPointF c1(piece.control1.x, piece.control1.y);
            const QPointF c2(piece.control2.x, piece.control2.y);
            const QPointF end(piece.end.x, piece.end.y);
            path.cubicTo(c1, c2, end);
            // A piece lies inside the hull of its control points; half the
            // pen, the half-pixel shift and the anti-aliased edge around it.
            const auto [left, right] = std::minmax({start.x(), c1.x(), c2.x(), end.x()});
            const auto [top, bottom] = std::minmax({start.y(), c1.y(), c2.y(), end.y()});
            outlineAreas_.push_back(QRect(QPoint(static_cast<int>(std::floor(left)) - 3,
                                                 static_cast<int>(std::floor(top)) - 3),
                                          QPoint(static_cast<int>(std::ceil(right)) + 3,
                                                 static_cast<int>(std::ceil(bottom)) + 3)));
            start = end;
        }
        // Filling the stroke's outline covers the pixels a pen of this
        // width, cap and join would, and the outline can be kept.
        QPainterPathStroker stroker;
        stroker.setWidth(CurvePenWidth);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        outline_ = stroker.createStroke(path);
        outlinePoints_.assign(points.begin(), points.end());
    }
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    // Integer points name pixels: put them on the pixel centres.
    painter.translate(0.5, 0.5);
    painter.fillPath(outline_, colour);
    for (const QRect& area : outlineAreas_)
        markDrawn(deviceArea(area));
}

} // namespace kdsp::graph
