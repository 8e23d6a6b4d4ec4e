#include "graph/qt/graph_canvas.h"

#include "graph/grid.h"

#include <QPainter>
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
    // The grid is the background: drawing it marks nothing.
    drawn_.reset(0, 0);
    stale_.reset(0, 0);
    barTops_.assign(static_cast<std::size_t>(picture_.width()), picture_.height());
    barsStale_ = false;
    for (const StrokedLine& line : GridLines(scale_))
        stroke(line.line, line.pen);
    // Between the grid's horizontal lines the picture's rows are alike: the
    // background keeps the first row of each run alone, and every row of
    // the run is restored from it (a few dozen rows instead of a copy of
    // the whole picture, and what is read stays in the cache).
    const auto rowBytes = static_cast<std::size_t>(picture_.width()) * sizeof(QRgb);
    std::vector<int> firsts;
    sameRow_.resize(static_cast<std::size_t>(picture_.height()));
    for (int y = 0; y < picture_.height(); ++y) {
        const bool same = y > 0 && std::memcmp(picture_.constScanLine(y),
                                               picture_.constScanLine(y - 1), rowBytes) == 0;
        if (!same)
            firsts.push_back(y);
        sameRow_[static_cast<std::size_t>(y)] = static_cast<int>(firsts.size()) - 1;
    }
    background_ = QImage(picture_.width(), static_cast<int>(firsts.size()), QImage::Format_RGB32);
    for (std::size_t row = 0; row < firsts.size(); ++row)
        std::memcpy(background_.scanLine(static_cast<int>(row)),
                    picture_.constScanLine(firsts[row]), rowBytes);
    drawn_.reset(picture_.width(), picture_.height());
    stale_.reset(picture_.width(), picture_.height());
}

void GraphCanvas::markDrawn(QRect area) {
    drawn_.mark(area);
}

void GraphCanvas::restore() {
    // What was drawn becomes what is to be restored; nothing is copied yet.
    stale_.take(drawn_);
    barsStale_ = true;
}

void GraphCanvas::finishRestore() const {
    if (barsStale_)
        removeBars();
    // Copies into the existing pixels, no allocation per paint; a curve
    // alone leaves most of a large picture untouched.
    stale_.drain([this](int y, int left, int right) {
        const QRgb* from = backgroundRow(y);
        auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        std::memcpy(to + left, from + left,
                    static_cast<std::size_t>(right - left + 1) * sizeof(QRgb));
    });
}

const QRgb* GraphCanvas::backgroundRow(int y) const {
    return reinterpret_cast<const QRgb*>(
        background_.constScanLine(sameRow_[static_cast<std::size_t>(y)]));
}

int GraphCanvas::device(int logical) const {
    if (ratio_ == 1)
        return logical;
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
    }
    // The same tops by device column and in device rows.
    const int deviceWidth = picture_.width();
    const int deviceHeight = picture_.height();
    deviceTops_.resize(static_cast<std::size_t>(deviceWidth));
    for (int column = 0; column < width; ++column) {
        const int top = columnTops_[static_cast<std::size_t>(column)];
        const int deviceTop = top >= height ? deviceHeight : device(top);
        const int end = column + 1 < width ? device(column + 1) : deviceWidth;
        for (int x = device(column); x < end; ++x)
            deviceTops_[static_cast<std::size_t>(x)] = deviceTop;
    }
    const QRgb colour = ToQRgb(pen.colour);
    if (!barsStale_) {
        // Drawn over bars still shown, and over whatever was drawn since:
        // every pixel of the old bars and the new is painted again.
        for (std::size_t x = 0; x < deviceTops_.size(); ++x)
            deviceTops_[x] = std::min(deviceTops_[x], barTops_[x]);
        std::fill(barTops_.begin(), barTops_.end(), deviceHeight);
    }
    restoreAroundBars(colour);
    moveBars(colour);
    return true;
}

void GraphCanvas::restoreAroundBars(QRgb colour) {
    // What else was drawn goes back to the background with the new bars
    // on it; those pixels are then as the bars leave them.
    stale_.drain([this, colour](int y, int left, int right) {
        const QRgb* from = backgroundRow(y);
        auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (int x = left; x <= right; ++x)
            to[x] = deviceTops_[static_cast<std::size_t>(x)] <= y ? colour : from[x];
    });
}

void GraphCanvas::moveBars(QRgb colour) {
    // Only the pixels between a column's old top and its new one change:
    // the bars cover most of a large picture, and move by far less.
    barChanges_.clear();
    const int width = picture_.width();
    for (int x = 0; x < width;) {
        const int from = barTops_[static_cast<std::size_t>(x)];
        const int to = deviceTops_[static_cast<std::size_t>(x)];
        int end = x + 1;
        while (end < width && barTops_[static_cast<std::size_t>(end)] == from &&
               deviceTops_[static_cast<std::size_t>(end)] == to)
            ++end;
        if (to != from)
            barChanges_.push_back({x, end - x, std::min(from, to), std::max(from, to), to < from});
        x = end;
    }
    changeBarPixels(colour);
    barTops_.swap(deviceTops_);
    barsStale_ = false;
}

void GraphCanvas::removeBars() const {
    barChanges_.clear();
    const int width = picture_.width();
    const int height = picture_.height();
    for (int x = 0; x < width;) {
        const int top = barTops_[static_cast<std::size_t>(x)];
        int end = x + 1;
        while (end < width && barTops_[static_cast<std::size_t>(end)] == top)
            ++end;
        if (top < height)
            barChanges_.push_back({x, end - x, top, height, false});
        x = end;
    }
    changeBarPixels(0);
    std::fill(barTops_.begin(), barTops_.end(), height);
    barsStale_ = false;
}

void GraphCanvas::changeBarPixels(QRgb colour) const {
    // Row by row, so that memory is written in order: a column at a time
    // strides across the picture, a memory page a row in a large one.
    std::sort(barChanges_.begin(), barChanges_.end(),
              [](const BarChange& a, const BarChange& b) { return a.top < b.top; });
    activeChanges_.clear();
    std::size_t next = 0;
    int y = 0;
    while (next < barChanges_.size() || !activeChanges_.empty()) {
        if (activeChanges_.empty())
            y = std::max(y, barChanges_[next].top);
        while (next < barChanges_.size() && barChanges_[next].top <= y)
            activeChanges_.push_back(barChanges_[next++]);
        auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        const QRgb* from = backgroundRow(y);
        for (std::size_t i = 0; i < activeChanges_.size();) {
            const BarChange& change = activeChanges_[i];
            const auto count = static_cast<std::size_t>(change.count);
            if (change.fill)
                std::fill_n(to + change.left, count, colour);
            else
                std::memcpy(to + change.left, from + change.left, count * sizeof(QRgb));
            if (change.bottom <= y + 1) {
                activeChanges_[i] = activeChanges_.back();
                activeChanges_.pop_back();
            } else {
                ++i;
            }
        }
        ++y;
    }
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
    curve_.update(points, size_, ratio_, picture_.size());
    curve_.paint(picture_, colour.rgb(), drawn_);
}

} // namespace kdsp::graph
