#include "graph/qt/curve_outline.h"

#include "graph/spline.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace kdsp::graph {

namespace {

// Logical pixels beyond a piece's control hull its stroke may touch: half
// the pen, the half-pixel shift onto pixel centres and the anti-aliased edge.
constexpr int Reach = 3;
// Device pixels across a strip. A drag strokes again the strips its band
// moves the curve in, so narrower ones stroke less; narrower still, the
// pieces each strip's outline takes from its neighbours cost more.
constexpr int StripDevicePixels = 48;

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

// The first device pixel of logical pixel `logical`.
int DevicePixel(int logical, qreal ratio) {
    return static_cast<int>(std::floor(logical * ratio + 1e-9));
}

// `x` weighted by `a` and `y` by `b`, channel by channel, a + b = 255,
// rounded as Qt's raster engine blends an anti-aliased edge.
QRgb Interpolate(QRgb x, unsigned a, QRgb y, unsigned b) {
    unsigned t = (x & 0xff00ffu) * a + (y & 0xff00ffu) * b;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    unsigned u = ((x >> 8) & 0xff00ffu) * a + ((y >> 8) & 0xff00ffu) * b;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return u | t;
}

} // namespace

void CurveOutline::layStrips(QSize size, qreal pixelRatio, QSize deviceSize) {
    size_ = size;
    ratio_ = pixelRatio;
    strips_.clear();
    deviceSize_ = deviceSize;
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
        const int right = std::min(left + stripWidth, width);
        strip.clip = QRect(left, -Reach, right - left, size.height() + 2 * Reach);
        strip.deviceLeft = DevicePixel(left, pixelRatio);
        strip.deviceRight = std::min(DevicePixel(right, pixelRatio), deviceSize.width()) - 1;
        strips_.push_back(std::move(strip));
    }
    // ARGB32 premultiplied: filling a path into it is among Qt's fastest.
    scratch_ = QImage(DevicePixel(stripWidth, pixelRatio) + 1, deviceSize.height(),
                      QImage::Format_ARGB32_Premultiplied);
    scratch_.setDevicePixelRatio(pixelRatio);
    scratch_.fill(0);
}

void CurveOutline::update(std::span<const Point> points, QSize size, qreal pixelRatio,
                          QSize deviceSize) {
    if (size != size_ || pixelRatio != ratio_ || deviceSize != deviceSize_)
        layStrips(size, pixelRatio, deviceSize);
    const std::vector<BezierPiece> pieces = CardinalSpline(points, CurveTension);
    std::vector<Hull> hulls;
    hulls.reserve(pieces.size());
    std::vector<bool> visible;
    visible.reserve(pieces.size());
    PointF start{static_cast<double>(points.empty() ? 0 : points[0].x),
                 static_cast<double>(points.empty() ? 0 : points[0].y)};
    for (const BezierPiece& piece : pieces) {
        const Hull hull = HullOf(start, piece);
        hulls.push_back(hull);
        visible.push_back(hull.bottom >= -Reach && hull.top <= size.height() - 1 + Reach &&
                          hull.right >= -Reach && hull.left <= size.width() - 1 + Reach);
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
        path.reserve(3 * (last - first + 1) + 1);
        bool open = false;
        double top = size.height();
        double bottom = 0;
        for (int i = first; i <= last; ++i) {
            if (!touches(i)) {
                open = false;
                continue;
            }
            top = std::min(top, hulls[static_cast<std::size_t>(i)].top);
            bottom = std::max(bottom, hulls[static_cast<std::size_t>(i)].bottom);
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
        strip.firstPiece = first;
        strip.lastPiece = last;
        strip.source = std::move(source);
        strip.runs.clear();
        strip.coverage.clear();
        if (!path.isEmpty())
            rasterise(strip, stroker.createStroke(path), top - Reach, bottom + Reach);
    }
}

void CurveOutline::rasterise(Strip& strip, const QPainterPath& outline, double top, double bottom) {
    const int width = strip.deviceRight - strip.deviceLeft + 1;
    if (width <= 0)
        return;
    {
        QPainter painter(&scratch_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-strip.clip.left(), 0);
        painter.setClipRect(strip.clip);
        // Integer points name pixels: put them on the pixel centres.
        painter.translate(0.5, 0.5);
        painter.fillPath(outline, Qt::black);
    }
    const int firstRow = std::max(static_cast<int>(std::floor((top + 0.5) * ratio_)), 0);
    const int lastRow =
        std::min(static_cast<int>(std::ceil((bottom + 0.5) * ratio_)), scratch_.height() - 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        auto* row = reinterpret_cast<QRgb*>(scratch_.scanLine(y));
        int left = 0;
        while (left < width && row[left] == 0)
            ++left;
        if (left == width)
            continue;
        int right = width - 1;
        while (row[right] == 0)
            --right;
        strip.runs.push_back(
            {y, strip.deviceLeft + left, strip.deviceLeft + right, strip.coverage.size()});
        for (int x = left; x <= right; ++x)
            strip.coverage.push_back(static_cast<uchar>(qAlpha(row[x])));
        std::fill(row + left, row + right + 1, 0u);
    }
}

void CurveOutline::paint(QImage& picture, QRgb colour, DrawnSpans& drawn) const {
    uchar* const bits = picture.bits();
    const auto bytesPerLine = static_cast<std::size_t>(picture.bytesPerLine());
    for (const Strip& strip : strips_) {
        for (const Run& run : strip.runs) {
            const uchar* cover = strip.coverage.data() + run.at;
            auto* to =
                reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(run.y) * bytesPerLine) +
                run.left;
            for (int i = 0; i <= run.right - run.left; ++i) {
                const unsigned a = cover[i];
                if (a == 255)
                    to[i] = colour;
                else if (a != 0)
                    to[i] = Interpolate(colour, a, to[i], 255 - a);
            }
            drawn.mark(QRect(run.left, run.y, run.right - run.left + 1, 1));
        }
    }
}

} // namespace kdsp::graph
