/*
 * Draws the small cell pictures in code, on transparent 16 x 16 pixmaps. The image list is built
 * at the first call, each picture going into the slot of its own number, and the radio device
 * picture is drawn once apart from it. Both are kept in function-local statics, so the first call
 * must come when the QGuiApplication exists, as QPixmap needs one.
 */
#include "ui/grid/gridpictures.h"

#include <QPainter>

namespace {

const QColor Ink(30, 30, 30);

// A value without a case here gives a fully transparent picture, not a null one.
QPixmap DrawGridPicture(GridPicture picture)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case GridPicture::MissingExpansion:
        p.setPen(QPen(QColor(190, 30, 30), 2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case GridPicture::BoardZone:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(60, 140, 60));
        p.drawRect(2, 4, 12, 8);
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QPointF(5.5, 8), 1.8, 1.8);
        p.drawEllipse(QPointF(10.5, 8), 1.8, 1.8);
        break;
    case GridPicture::RadioZone: {
        const QColor blue(20, 90, 170);
        p.setPen(QPen(blue, 1.4));
        p.setBrush(Qt::NoBrush);
        // Three arcs of radius 3, 6 and 9 around (8, 9). Qt counts angles in sixteenths of a
        // degree, counter-clockwise from three o'clock, so each arc runs from 35 to 145 degrees,
        // centred on the top.
        for (int r = 3; r <= 9; r += 3)
            p.drawArc(QRectF(8 - r, 9 - r, 2 * r, 2 * r), 35 * 16, 110 * 16);
        p.setBrush(blue);
        p.drawEllipse(QPointF(8, 10), 2, 2);
        p.drawLine(QPointF(8, 10), QPointF(8, 15));
        break;
    }
    case GridPicture::Unavailable:
        p.setPen(QPen(QColor(140, 140, 140), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(2, 4, 12, 8);
        break;
    case GridPicture::KeypadKey:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(5, 8), 3.5, 3.5);
        p.drawRect(QRectF(8, 7, 7, 2));
        p.drawRect(QRectF(12, 9, 1.5, 2.5));
        break;
    case GridPicture::BoardOutput:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(200, 60, 40));
        p.drawRect(2, 4, 12, 8);
        p.setPen(QPen(Qt::white, 1.5));
        // A shaft from x 5 to 11 and two strokes that meet it at (11, 8): an arrow to the right.
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(9, 6), QPointF(11, 8));
        p.drawLine(QPointF(9, 10), QPointF(11, 8));
        break;
    case GridPicture::ExpansionItem:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(40, 110, 200));
        p.drawRect(2, 3, 12, 10);
        p.setPen(Qt::white);
        p.drawLine(4, 6, 12, 6);
        p.drawLine(4, 10, 12, 10);
        break;
    }
    p.end();
    return pm;
}

} // namespace

const TImageList &GridPictures()
{
    static const TImageList list = [] {
        // The highest number is 30, so 31 slots. A new picture needs a case in DrawGridPicture and
        // an entry in the loop, or its slot stays null; a number above 30 needs a longer vector
        // too.
        QVector<QPixmap> images(31);
        for (GridPicture p : {GridPicture::MissingExpansion, GridPicture::BoardZone, GridPicture::BoardOutput,
                              GridPicture::RadioZone, GridPicture::Unavailable, GridPicture::KeypadKey,
                              GridPicture::ExpansionItem})
            images[int(p)] = DrawGridPicture(p);
        return TImageList(QStringLiteral("ImageList2"), images);
    }();
    return list;
}

QPixmap GridPictureOf(GridPicture picture)
{
    return GridPictures().Get(int(picture));
}

QPixmap RadioDevicePicture()
{
    static const QPixmap picture = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor violet(120, 40, 160);
        p.setPen(QPen(violet, 1.4));
        p.setBrush(Qt::NoBrush);
        // The same shape as RadioZone in another colour; a change to one has to be made in the
        // other to keep them alike.
        for (int r = 3; r <= 9; r += 3)
            p.drawArc(QRectF(8 - r, 9 - r, 2 * r, 2 * r), 35 * 16, 110 * 16);
        p.setBrush(violet);
        p.drawEllipse(QPointF(8, 10), 2, 2);
        p.drawLine(QPointF(8, 10), QPointF(8, 15));
        return pm;
    }();
    return picture;
}
