/*
 * Keeps the main window's size and place in QSettings under one key. When nothing was kept, it
 * fits a window into its screen's work area.
 */
#include "app/window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace kdsp {

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");

// Room the window manager's title bar and frame take around the window.
constexpr QSize FrameAllowance{16, 48};

} // namespace

QRect FittedGeometry(QSize wanted, QSize minimum, QRect available) {
    const QSize room = available.size() - FrameAllowance;
    // Each side is the wanted one, capped at the room, then raised to the minimum, so the minimum
    // wins. With 1000 of room, wanted 1200 and minimum 1100 give 1100. Centring can then put the
    // top or left off the work area, and the clamp below moves it back.
    const QSize size(std::max(std::min(wanted.width(), room.width()), minimum.width()),
                     std::max(std::min(wanted.height(), room.height()), minimum.height()));
    QRect place(QPoint(0, 0), size);
    place.moveCenter(available.center());
    place.moveTopLeft(
        QPoint(std::max(place.left(), available.left()), std::max(place.top(), available.top())));
    return place;
}

bool RestorePlacement(QWidget& window, const QSettings& settings) {
    const QByteArray kept = settings.value(GeometryKey).toByteArray();
    // An empty value means nothing was kept, and restoreGeometry is not called for it.
    return !kept.isEmpty() && window.restoreGeometry(kept);
}

void SavePlacement(const QWidget& window, QSettings& settings) {
    settings.setValue(GeometryKey, window.saveGeometry());
}

void FitToScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    window.setGeometry(
        FittedGeometry(window.size(), window.minimumSize(), screen->availableGeometry()));
}

} // namespace kdsp
