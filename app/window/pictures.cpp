/*
 * Draws the application's small pictures in code: the app icon, the two phase-button faces and the
 * point and volume markers. An icon engine draws the icon at whatever size is asked. Each marker
 * is drawn once per cache key and kept in the global QPixmapCache. Every picture starts from a
 * transparent pixmap, so only the painted shapes show.
 */
#include "app/window/pictures.h"

#include "app/controls/curve_colours.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <algorithm>

namespace kdsp::pictures {

namespace {

// Filled transparent, since a new QPixmap's pixels are uninitialised.
QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Every control showing a picture shares one drawing of it: the pixmaps
// are implicitly shared, so a copy costs no pixels.
template <class Draw> QPixmap drawnOnce(const QString& key, Draw draw) {
    QPixmap pixmap;
    // On a miss the picture is drawn and inserted. If the cache evicts it under its size limit,
    // the next call draws it again.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = draw();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

namespace {

// The launcher's icon (packaging/org.kdsp.Console.svg) on a 128-unit
// square: a response curve on a screen above four faders.
void drawAppPicture(QPainter& painter, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is in 128-unit coordinates. At size 32, for example, it is all scaled by
    // 0.25.
    painter.scale(size / 128.0, size / 128.0);
    QLinearGradient panel(0, 8, 0, 120);
    panel.setColorAt(0, QColor(0x3a, 0x41, 0x50));
    panel.setColorAt(1, QColor(0x1d, 0x21, 0x29));
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel);
    // The rounded panel sits 8 units inside each edge. The screen above it occupies the upper
    // part.
    painter.drawRoundedRect(QRectF(8, 8, 112, 112), 16, 16);
    painter.setBrush(QColor(0x0f, 0x1a, 0x14));
    painter.drawRoundedRect(QRectF(16, 18, 96, 42), 6, 6);
    // The curve runs from x 20 to x 108 inside the screen's bounds.
    QPainterPath curve(QPointF(20, 48));
    curve.cubicTo(32, 48, 34, 28, 44, 28);
    curve.cubicTo(54, 28, 58, 50, 66, 44);
    curve.cubicTo(74, 38, 82, 24, 92, 30);
    curve.cubicTo(102, 36, 104, 42, 108, 40);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x5e, 0xe0, 0x8a), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curve);
    const struct {
        double x;
        double knob;
    } faders[] = {{34, 94}, {56, 78}, {78, 86}, {100, 98}};
    for (const auto& fader : faders) {
        painter.setPen(QPen(QColor(0x0b, 0x0d, 0x11), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(fader.x, 72), QPointF(fader.x, 108));
        painter.setPen(QPen(QColor(0x7d, 0x86, 0x96), 1.5));
        painter.setBrush(QColor(0xe8, 0xec, 0xf2));
        painter.drawRoundedRect(QRectF(fader.x - 8, fader.knob, 16, 8), 2, 2);
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xb1, 0x34));
    painter.drawEllipse(QPointF(20, 82), 3, 3);
}

QPixmap appPicture(int size) {
    QPixmap pixmap = blank(size, size);
    QPainter painter(&pixmap);
    drawAppPicture(painter, size);
    return pixmap;
}

// The window system takes the icon once in each size and keeps its own
// copy; drawing each when asked keeps no pixmaps (a third of a megabyte).
class AppIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A rect that is not square gets a square picture with the smaller side, centred along the
        // longer side.
        const int size = std::min(rect.width(), rect.height());
        // drawAppPicture changes the scale, pen, brush and render hint of the caller's painter, so
        // the painter is saved and restored around it.
        painter->save();
        painter->translate(rect.center() - QPoint(size / 2, size / 2));
        drawAppPicture(*painter, size);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // A size that is not square gets a square pixmap with the smaller side.
        return appPicture(std::min(size.width(), size.height()));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            sizes.append(QSize(size, size));
        return sizes;
    }
    // The engine holds no state, so a fresh engine is a full copy.
    QIconEngine* clone() const override { return new AppIconEngine; }
    QString key() const override { return QStringLiteral("kdsp-app"); }
};

} // namespace

QIcon AppIcon() {
    // QIcon takes ownership of the engine.
    return QIcon(new AppIconEngine);
}

namespace {

QIcon phaseFace(bool inverted) {
    QPixmap pixmap = blank(14, 14);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inverted draws an orange minus. Normal draws a grey plus, with the vertical stroke added
    // below.
    painter.setPen(QPen(inverted ? QColor(243, 152, 0) : QColor(70, 70, 70), 2));
    painter.drawLine(QPointF(3, 7), QPointF(11, 7));
    if (!inverted)
        painter.drawLine(QPointF(7, 3), QPointF(7, 11));
    return QIcon(pixmap);
}

} // namespace

QIcon PhaseNormal() {
    return phaseFace(false);
}
QIcon PhaseInverted() {
    return phaseFace(true);
}

namespace {

QPixmap pointMarker(const QString& text) {
    QPixmap pixmap = blank(14, 14);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(CurveColour(), 1));
    painter.setBrush(QColor(255, 255, 255, 200));
    // The half-pixel inset keeps the one-pixel outline inside the 14-pixel square.
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    // The text is drawn at 8 pixels, centred in the whole 14 x 14 square.
    painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, text);
    return pixmap;
}

QPixmap volumeMarker(bool maximum) {
    QPixmap pixmap = blank(8, 8);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(maximum ? QColor(220, 40, 40) : QColor(40, 90, 220));
    // A downward-pointing triangle that fills the 8 x 8 square: red for the maximum, blue
    // otherwise.
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(8, 0), QPointF(4, 8)}));
    return pixmap;
}

} // namespace

QPixmap PointMarker(const QString& text) {
    // Keyed by its text, so each distinct label is drawn once and shared.
    return drawnOnce(QStringLiteral("kdsp-point-") + text, [&text] { return pointMarker(text); });
}

QPixmap VolumeMarker(bool maximum) {
    // Two keys, one for each marker, so at most two volume pixmaps are kept.
    return drawnOnce(maximum ? QStringLiteral("kdsp-volume-max")
                             : QStringLiteral("kdsp-volume-start"),
                     [maximum] { return volumeMarker(maximum); });
}

} // namespace kdsp::pictures
