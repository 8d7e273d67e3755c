/*
 * Draws the lamp and symbol pictures of the live-status grids with QPainter instead of loading
 * them. Each helper starts from a transparent pixmap and paints one shape; the two public
 * functions collect the results into lists whose order is the picture index.
 */
#include "ui/pages/livestatus/livestatuspictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBlue(0x1E, 0x5A, 0xD2);
const QColor kRed(0xE0, 0x20, 0x20);

QPixmap Blank(int w, int h)
{
    // A new QPixmap holds undefined pixels until filled, so the transparent fill must come before
    // any painting.
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

QPixmap RoundLed(const QColor &c)
{
    QPixmap p = Blank(22, 22);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Seen in a cell from (2, 3): centre (11, 11) lands at (9, 8) of the cell.
    QRadialGradient face(QPointF(9.5, 9.5), 7);
    face.setColorAt(0, c.lighter(170));
    face.setColorAt(1, c);
    g.setPen(QPen(c.darker(160), 1));
    g.setBrush(face);
    g.drawEllipse(QPointF(11, 11), 6, 6);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 190));
    g.drawEllipse(QPointF(9, 9), 1.6, 1.6);
    return p;
}

QPixmap RectLed(const QColor &c)
{
    QPixmap p = Blank(22, 22);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // With half coordinates a pen of width 1 covers whole pixels: the left edge at 3.5 paints 3 to
    // 4, which keeps the outline sharp.
    const QRectF r(3.5, 4.5, 15, 7);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, c.lighter(160));
    face.setColorAt(1, c);
    g.setPen(QPen(c.darker(160), 1));
    g.setBrush(face);
    g.drawRoundedRect(r, 1.5, 1.5);
    g.setPen(QPen(QColor(255, 255, 255, 170), 1));
    g.drawLine(QPointF(5, 6), QPointF(10, 6));
    return p;
}

QPixmap Battery()
{
    QPixmap p = Blank(64, 32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A header cell shows rows 7..22 of the picture from column 0.
    const QRectF body(2.5, 9.5, 24, 11);
    g.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
    g.setBrush(Qt::white);
    g.drawRoundedRect(body, 2, 2);
    g.setBrush(QColor(0x30, 0x30, 0x30));
    g.drawRect(QRectF(26.5, 12.5, 3, 5));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x2E, 0xA0, 0x3C));
    g.drawRect(QRectF(4.5, 11.5, 14, 7));
    return p;
}

QPixmap Antenna()
{
    QPixmap p = Blank(64, 32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    g.setPen(QPen(ink, 1.4));
    g.drawLine(QPointF(12, 11), QPointF(12, 22)); // mast
    g.drawLine(QPointF(8, 22), QPointF(16, 22));
    g.setBrush(ink);
    g.drawEllipse(QPointF(12, 11), 1.5, 1.5);
    g.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) { // waves on both sides
        // The two passes give radii 3.5 and 7, both centred on the mast top at (12, 11).
        const double r = 3.5 * i;
        const QRectF arc(12 - r, 11 - r, 2 * r, 2 * r);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: this one
        // runs from -45 to 45 on the right, the next from 135 to 225 on the left.
        g.drawArc(arc, -45 * 16, 90 * 16);
        g.drawArc(arc, 135 * 16, 90 * 16);
    }
    return p;
}

} // namespace

QVector<QPixmap> LiveLedPictures()
{
    // The order must match LiveLedPicture, since callers pick a picture by its index.
    return {RoundLed(kBlue), RoundLed(kRed), RectLed(kBlue), RectLed(kRed)};
}

QVector<QPixmap> LiveLevelPictures()
{
    return {Battery(), Antenna()};
}
