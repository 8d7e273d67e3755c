/*
 * Draws the program's pictures in code with QPainter, so none is loaded from an image file. The
 * helpers in the unnamed namespace each paint one small picture on a transparent pixmap, back to
 * front, so later shapes cover earlier ones. The public functions gather these into lists whose
 * positions are the picture numbers, or paint the larger pictures themselves. Nothing is cached:
 * each call paints afresh.
 */
#include "ui/mainwindow/images.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// The shapes below use fixed coordinates for a 32-pixel square, so changing this alone would crop
// or pad the pictures, not scale them.
constexpr int kIcon = 32;

QPixmap Blank(int w, int h)
{
    // A new QPixmap has undefined contents; the fill also gives it the alpha channel that the
    // unpainted corners need.
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void Begin(QPainter &p)
{
    // Render hints belong to the painter, so every new painter needs this call.
    p.setRenderHint(QPainter::Antialiasing, true);
}

// An arrow pointing down (into a tray) or up (out of a tray); `twice` draws two stacked arrows.
QPixmap TransferArrow(bool down, bool twice, QColor colour)
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    // Tray: the panel.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(210, 214, 220));
    p.drawRoundedRect(QRectF(4, 22, 24, 7), 2, 2);
    p.setBrush(QColor(80, 200, 90));
    p.drawEllipse(QRectF(22, 24.5, 3, 3));
    // Both shapes are 14 high and symmetrical about x 16; `top` is the upper edge, which is the
    // shaft's end for a down arrow and the tip for an up arrow.
    auto arrow = [&](qreal top) {
        QPainterPath path;
        if (down) {
            path.moveTo(13, top);
            path.lineTo(19, top);
            path.lineTo(19, top + 7);
            path.lineTo(24, top + 7);
            path.lineTo(16, top + 14);
            path.lineTo(8, top + 7);
            path.lineTo(13, top + 7);
        } else {
            path.moveTo(16, top);
            path.lineTo(24, top + 7);
            path.lineTo(19, top + 7);
            path.lineTo(19, top + 14);
            path.lineTo(13, top + 14);
            path.lineTo(13, top + 7);
            path.lineTo(8, top + 7);
        }
        path.closeSubpath();
        p.setPen(QPen(colour.darker(160), 1.2));
        p.setBrush(colour);
        p.drawPath(path);
    };
    // The tray starts at y 22. A single arrow spans 4 to 18; a pair spans 0 to 14 and 6 to 20, the
    // lower one drawn last and overlapping the upper, so both arrangements stay clear of the tray.
    if (twice) {
        arrow(0);
        arrow(6);
    } else {
        arrow(4);
    }
    return pm;
}

QPixmap CatalogueImage()
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(QColor(70, 110, 190));
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setBrush(QColor(245, 245, 235));
    p.drawRect(QRectF(10, 7, 13, 18));
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    // Three lines of writing, at y 11, 15 and 19.
    for (int y = 11; y <= 21; y += 4)
        p.drawLine(QPointF(12, y), QPointF(21, y));
    return pm;
}

QPixmap SaveImage()
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(QColor(30, 40, 70), 1.5));
    p.setBrush(QColor(60, 90, 160));
    QPainterPath body;
    // A floppy disk: the corner cut from (24, 4) to (28, 8) gives the outline, then come the
    // shutter at the top and the label at the bottom.
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(9, 4, 13, 9));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(17, 6, 3, 5));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(8, 17, 16, 11));
    return pm;
}

QPixmap ExitImage()
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(QColor(90, 50, 20), 1.5));
    p.setBrush(QColor(170, 110, 60));
    p.drawRect(QRectF(5, 3, 14, 26));
    p.setBrush(QColor(230, 200, 60));
    p.drawEllipse(QRectF(15, 15, 2.5, 2.5));
    QPainterPath arrow;
    // The arrow starts at x 18, just inside the door's right edge at 19, so it seems to come out
    // of the door.
    arrow.moveTo(18, 13);
    arrow.lineTo(24, 13);
    arrow.lineTo(24, 9);
    arrow.lineTo(30, 16);
    arrow.lineTo(24, 23);
    arrow.lineTo(24, 19);
    arrow.lineTo(18, 19);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(140, 20, 20), 1.2));
    p.setBrush(QColor(220, 50, 40));
    p.drawPath(arrow);
    return pm;
}

// The live status command: a lamp on a plug, green at rest, red while a transfer runs.
QPixmap LiveImage(bool busy)
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    const QColor lamp = busy ? QColor(230, 40, 30) : QColor(40, 190, 60);
    // The gradient's centre lies up and left of the lamp's own centre (16, 15), so the lamp looks
    // lit from that side; beyond the radius of 12 the plain lamp colour goes on to the rim.
    QRadialGradient g(QPointF(13, 12), 12);
    g.setColorAt(0, lamp.lighter(170));
    g.setColorAt(1, lamp);
    p.setPen(QPen(lamp.darker(180), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(5, 4, 22, 22));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock: the
    // highlight runs from 100 to 170 degrees, the upper left.
    p.drawArc(QRectF(9, 8, 14, 14), 100 * 16, 70 * 16);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(12, 26), QPointF(12, 30));
    p.drawLine(QPointF(20, 26), QPointF(20, 30));
    return pm;
}

QPixmap TestImage(bool send)
{
    QPixmap pm = Blank(kIcon, kIcon);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(QColor(250, 240, 180));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // Sending is red with an up arrow, receiving blue with a down arrow, the same directions as in
    // TransferArrow.
    p.setPen(send ? QColor(170, 40, 30) : QColor(30, 90, 170));
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter,
               send ? QStringLiteral("T\u2191") : QStringLiteral("T\u2193"));
    return pm;
}

// A small square picture of the page image list: a rounded tile with a sign.
QPixmap PageTile(QColor colour, int index)
{
    QPixmap pm = Blank(16, 16);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont f;
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QString::number(index));
    return pm;
}

// Pictures 14..16: a panel at rest (grey), the panel confirmed (green), an installation open (amber).
QPixmap PanelState(QColor light)
{
    QPixmap pm = Blank(16, 16);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(225, 225, 220));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    p.setBrush(light);
    p.setPen(QPen(light.darker(160), 1));
    p.drawEllipse(QRectF(4, 5, 6, 6));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 10));
    return pm;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm = Blank(size, size);
        QPainter p(&pm);
        Begin(p);
        // All shapes are given on a 64 by 64 grid and scaled down or left as they are: at size 16
        // the factor is 0.25, and the keyhole's 8 units become 2 pixels. Pen widths shrink with
        // them.
        const qreal s = size / 64.0;
        p.scale(s, s);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(0, 110, 200));
        g.setColorAt(1, QColor(0, 60, 140));
        p.setPen(QPen(QColor(0, 40, 90), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
        // A shield with a keyhole: the alarm panel.
        QPainterPath shield;
        shield.moveTo(32, 12);
        shield.lineTo(48, 18);
        // The two curves mirror each other about x 32 and meet at the point (32, 53); closing the
        // path draws the upper left edge.
        shield.cubicTo(48, 36, 42, 46, 32, 53);
        shield.cubicTo(22, 46, 16, 36, 16, 18);
        shield.closeSubpath();
        p.setPen(QPen(QColor(255, 255, 255), 2));
        p.setBrush(QColor(240, 150, 30));
        p.drawPath(shield);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 30, 20));
        p.drawEllipse(QRectF(28, 24, 8, 8));
        // Starts at y 30 while the circle ends at 32, so no gap shows between them.
        p.drawRect(QRectF(30.5, 30, 3, 10));
        // The painter lets go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QVector<QPixmap> ActionImages()
{
    // Filled by index, so the order of the lines below does not matter, but a picture number
    // without a line here would stay a null pixmap.
    QVector<QPixmap> images(ImgActionCount);
    images[ImgCatalogue] = CatalogueImage();
    images[ImgSave] = SaveImage();
    images[ImgGetPage] = TransferArrow(true, false, QColor(60, 150, 230));
    images[ImgSendPage] = TransferArrow(false, false, QColor(240, 150, 40));
    images[ImgGetAll] = TransferArrow(true, true, QColor(40, 110, 210));
    images[ImgSendAll] = TransferArrow(false, true, QColor(220, 110, 20));
    images[ImgExit] = ExitImage();
    images[ImgLiveBusy] = LiveImage(true);
    images[ImgLiveIdle] = LiveImage(false);
    images[ImgTestRecv] = TestImage(false);
    images[ImgTestSend] = TestImage(true);
    return images;
}

QVector<QPixmap> PageImages()
{
    QVector<QPixmap> images;
    // Tiles take positions 0 to 13, so the three panel states land on 14 to 16; adding a tile
    // would shift them. Hues lie 25 degrees apart, from 0 to 325.
    for (int i = 0; i < 14; ++i)
        images.push_back(PageTile(QColor::fromHsv((i * 25) % 360, 150, 190), i));
    images.push_back(PanelState(QColor(170, 170, 170))); // 14
    images.push_back(PanelState(QColor(40, 200, 60)));   // 15
    images.push_back(PanelState(QColor(250, 180, 30)));  // 16
    return images;
}

QVector<QPixmap> AnimationImages()
{
    QVector<QPixmap> frames;
    constexpr int kFrames = 8;
    for (int f = 0; f < kFrames; ++f) {
        QPixmap pm = Blank(16, 16);
        QPainter p(&pm);
        Begin(p);
        for (int i = 0; i < kFrames; ++i) {
            // Dot 0 sits at the top and the others follow clockwise: dot 2 has a = pi/2 and lies
            // to the right, at (13.2, 8).
            const double a = 2 * M_PI * i / kFrames;
            // Steps since the bright spot's turn at this dot; adding kFrames keeps the remainder
            // from going negative. In frame 3, dot 3 has age 0 and shade 40 (darkest), dot 2 has
            // 65, and dot 4, with age 7, has 215. Frame 0 shows all dots in one even grey.
            const int age = (f - i + kFrames) % kFrames;
            const int shade = f == 0 ? 190 : std::min(220, 40 + age * 25);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(shade, shade, shade));
            p.drawEllipse(QPointF(8 + 5.2 * std::sin(a), 8 - 5.2 * std::cos(a)), 1.6, 1.6);
        }
        frames.push_back(pm);
    }
    return frames;
}

QPixmap AboutBanner()
{
    QPixmap pm(445, 94);
    QPainter p(&pm);
    Begin(p);
    QLinearGradient g(0, 0, 445, 0);
    g.setColorAt(0, QColor(0, 70, 150));
    g.setColorAt(1, QColor(0, 130, 200));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // Stripes at 45 degrees, 22 pixels apart. Starting at -94, the banner's height, lets the lines
    // that enter from the left cover the upper left corner too; the parts outside the pixmap are
    // clipped.
    for (int x = -94; x < 445; x += 22)
        p.drawLine(x, 94, x + 94, 0);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(38);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(18, 0, 420, 94), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tarnovelle"));
    return pm;
}

QPixmap AboutEmblem()
{
    // ProgramIcon draws a 64-pixel size itself, so the emblem need not be enlarged from a smaller
    // one.
    return ProgramIcon().pixmap(64, 64);
}

QPixmap AboutPicture()
{
    QPixmap pm(145, 113);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    Begin(p);
    // The panel: a cabinet with a keypad.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(236, 236, 230));
    p.drawRoundedRect(QRectF(20, 6, 105, 100), 8, 8);
    p.setBrush(QColor(40, 70, 60));
    p.drawRoundedRect(QRectF(32, 16, 81, 24), 3, 3);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(120, 255, 160));
    p.drawText(QRectF(32, 16, 81, 24), Qt::AlignCenter, QStringLiteral("LT560"));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Keys are 17 by 10 on a pitch of 22 by 13, which leaves gaps of 5 and 3 pixels; the
            // last key ends at (103, 97), inside the cabinet and left of the lamps at x 110.
            p.setBrush(QColor(200, 200, 195));
            p.drawRoundedRect(QRectF(42 + col * 22, 48 + row * 13, 17, 10), 2, 2);
        }
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QRectF(110, 50, 7, 7));
    p.setBrush(QColor(230, 50, 40));
    p.drawEllipse(QRectF(110, 62, 7, 7));
    return pm;
}
