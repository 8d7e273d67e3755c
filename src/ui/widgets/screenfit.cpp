/*
 * Moves and shrinks a rectangle to fit a screen's usable area, after choosing that screen by
 * overlap.
 */
#include "ui/widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect KeepInside(const QRect &wanted, const QRect &available)
{
    // With no screen known there is nothing to fit into.
    if (!available.isValid()) return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    // The size was cut first, so the upper bound is never below the lower one, as std::clamp
    // requires. A 400 wide window at 1800 on a 1920 wide area moves to 1520.
    const int left =
        std::clamp(wanted.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(wanted.top(), available.top(), available.top() + available.height() - height);
    return {left, top, width, height};
}

QRect KeepOnScreen(const QRect &wanted)
{
    QRect best;
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(wanted);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        // Strictly greater, so the first screen wins a tie.
        if (area > bestArea) {
            bestArea = area;
            best = screen->availableGeometry();
        }
    }
    if (bestArea == 0 && QGuiApplication::primaryScreen())
        best = QGuiApplication::primaryScreen()->availableGeometry();
    return KeepInside(wanted, best);
}
