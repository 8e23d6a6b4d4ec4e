#include "graph/qt/curve_outline.h"

#include "graph/spline.h"

#include <QColor>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace kdsp::graph {

namespace {

// Logical pixels beyond a piece's control hull its stroke may touch: half
// the pen, the half-pixel shift onto pixel centres and the anti-aliased edge.
constexpr int Reach = 3;
// Logical pixels beyond a piece's control hull a fill can change: the pen
// reaches 1.4 pixels right and down of the hull (half the pen and the
// half-pixel shift) and 0.4 left and up, and one pixel is spare.
constexpr int Touched = 2;
// Device pixels across a strip: narrower strips fill no faster and make
// more outlines to stroke.
constexpr int StripDevicePixels = 128;

struct Hull {
    double left, right, top, bottom;
};

Hull HullOf(PointF start, const BezierPiece& piece) {
    const auto [left, right] =
        std::minmax({start.x, piece.control1.x, piece.control2.x, piece.end.x});
    const auto [top, bottom] =
        std::minmax({start.y, piece.control1.y, piece.control2.y, piece.end.y});
    return {left, right, top, bottom};
}

} // namespace

void CurveOutline::layStrips(QSize size, qreal pixelRatio) {
    size_ = size;
    ratio_ = pixelRatio;
    strips_.clear();
    // Strip edges have to fall between device pixels, or the pixels along
    // them would be blended twice or not at all.
    int step = 0;
    for (int k = 1; k <= 8 && step == 0; ++k) {
        const double device = k * pixelRatio;
        if (std::abs(device - std::round(device)) < 1e-9)
            step = k;
    }
    const int width = size.width();
    int stripWidth = width;
    if (step > 0) {
        const int logical = std::max(static_cast<int>(StripDevicePixels / pixelRatio), 1);
        stripWidth = step * std::max(logical / step, 1);
    }
    for (int left = 0; left < width; left += stripWidth) {
        Strip strip;
        strip.clip =
            QRect(left, -Reach, std::min(stripWidth, width - left), size.height() + 2 * Reach);
        strips_.push_back(std::move(strip));
    }
}

void CurveOutline::update(std::span<const Point> points, QSize size, qreal pixelRatio) {
    if (size != size_ || pixelRatio != ratio_)
        layStrips(size, pixelRatio);
    const std::vector<BezierPiece> pieces = CardinalSpline(points, CurveTension);
    std::vector<Hull> hulls;
    hulls.reserve(pieces.size());
    std::vector<bool> visible;
    visible.reserve(pieces.size());
    areas_.clear();
    PointF start{static_cast<double>(points.empty() ? 0 : points[0].x),
                 static_cast<double>(points.empty() ? 0 : points[0].y)};
    for (const BezierPiece& piece : pieces) {
        const Hull hull = HullOf(start, piece);
        hulls.push_back(hull);
        const bool shown = hull.bottom >= -Reach && hull.top <= size.height() - 1 + Reach &&
                           hull.right >= -Reach && hull.left <= size.width() - 1 + Reach;
        visible.push_back(shown);
        if (shown)
            areas_.push_back(QRect(QPoint(static_cast<int>(std::floor(hull.left)) - Touched,
                                          static_cast<int>(std::floor(hull.top)) - Touched),
                                   QPoint(static_cast<int>(std::ceil(hull.right)) + Touched,
                                          static_cast<int>(std::ceil(hull.bottom)) + Touched)));
        start = piece.end;
    }

    const int count = static_cast<int>(pieces.size());
    for (Strip& strip : strips_) {
        const double low = strip.clip.left() - Reach;
        const double high = strip.clip.right() + 1 + Reach;
        const auto touches = [&](int i) {
            const Hull& hull = hulls[static_cast<std::size_t>(i)];
            return visible[static_cast<std::size_t>(i)] && hull.right >= low && hull.left <= high;
        };
        int first = 0;
        while (first < count && !touches(first))
            ++first;
        int last = count - 1;
        while (last >= first && !touches(last))
            --last;
        // Piece i is made from points i - 1 to i + 2.
        std::vector<Point> source;
        if (first <= last) {
            const auto from = static_cast<std::size_t>(std::max(first - 1, 0));
            const auto to = std::min(static_cast<std::size_t>(last) + 3, points.size());
            source.assign(points.begin() + static_cast<std::ptrdiff_t>(from),
                          points.begin() + static_cast<std::ptrdiff_t>(to));
        }
        if (first == strip.firstPiece && last == strip.lastPiece && source == strip.source)
            continue;
        QPainterPath path;
        bool open = false;
        for (int i = first; i <= last; ++i) {
            if (!touches(i)) {
                open = false;
                continue;
            }
            const BezierPiece& piece = pieces[static_cast<std::size_t>(i)];
            if (!open) {
                const Point from = points[static_cast<std::size_t>(i)];
                path.moveTo(from.x, from.y);
                open = true;
            }
            path.cubicTo(piece.control1.x, piece.control1.y, piece.control2.x, piece.control2.y,
                         piece.end.x, piece.end.y);
        }
        // The ends a strip's path gets, where pieces are left out, lie at
        // least Reach outside its clip.
        QPainterPathStroker stroker;
        stroker.setWidth(CurvePenWidth);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        strip.outline = path.isEmpty() ? QPainterPath() : stroker.createStroke(path);
        strip.firstPiece = first;
        strip.lastPiece = last;
        strip.source = std::move(source);
    }
}

void CurveOutline::fill(QPainter& painter, QColor colour) const {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Strip& strip : strips_) {
        if (strip.outline.isEmpty())
            continue;
        painter.resetTransform();
        painter.setClipRect(strip.clip);
        // Integer points name pixels: put them on the pixel centres.
        painter.translate(0.5, 0.5);
        painter.fillPath(strip.outline, colour);
    }
    painter.setClipping(false);
    painter.resetTransform();
}

} // namespace kdsp::graph
