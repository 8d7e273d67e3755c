/*
 * Draws the wiring diagrams with QPainter and gives out the coordinates of the zone labels that
 * sit over them. A request by name is parsed to a type number, range-checked, and answered from a
 * cache that is filled by draw the first time a type is asked for. draw paints the parts common to
 * every type, then branches on the type and composes the rest from the small helpers. All of them
 * work from one set of layout constants, so moving a line or a box also moves the wires, the
 * contacts and the label positions.
 */
#include "ui/pages/zones/wiringpictures.h"

#include "store/picklists.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Picture size in pixels. The page fixes its image widget to this size through WiringPictureSize,
// and the label positions use the same coordinates.
constexpr int W = 440;
constexpr int H = 230;

// Geometry of every picture: the panel's terminal block on the left, the detector on the right,
// the zone line on top, the common line below.
constexpr int PanelLeft = 16, PanelRight = 116, PanelTop = 40, PanelBottom = 180;
constexpr int DetLeft = 316, DetRight = 424, DetTop = 40, DetBottom = 180;
constexpr int LineZ = 80;
constexpr int LineC = 150;

const QColor Ink(30, 30, 30);
const QColor Copper(176, 84, 24);
const QColor Body(222, 230, 240);
const QColor ResistorBody(232, 208, 160);

// The name goes beside the circle, not under it: with left set it is right-aligned and ends 8
// pixels before the centre. For a terminal at x 116 the text box spans 64 to 108, which is inside
// the panel body.
void terminal(QPainter &p, int x, int y, const QString &name, bool left)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(210, 210, 210));
    p.drawEllipse(QPointF(x, y), 5, 5);
    p.setPen(Ink);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    const QRect r = left ? QRect(x - 52, y - 8, 44, 16) : QRect(x + 8, y - 8, 44, 16);
    p.drawText(r, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, name);
}

void panel(QPainter &p)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Body);
    p.drawRoundedRect(QRect(PanelLeft, PanelTop, PanelRight - PanelLeft, PanelBottom - PanelTop), 6, 6);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(PanelLeft, PanelTop + 6, PanelRight - PanelLeft, 16), Qt::AlignCenter,
               QStringLiteral("CENTRAL"));
    terminal(p, PanelRight, LineZ, QStringLiteral("Z"), true);
    terminal(p, PanelRight, LineC, QStringLiteral("COM"), true);
}

void detector(QPainter &p, const QString &title)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Body);
    p.drawRoundedRect(QRect(DetLeft, DetTop, DetRight - DetLeft, DetBottom - DetTop), 6, 6);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(DetLeft, DetBottom - 22, DetRight - DetLeft, 16), Qt::AlignCenter, title);
}

void wire(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(QPen(Copper, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// A resistor body centred on (cx, cy), horizontal or vertical, with its value written beside it.
void resistor(QPainter &p, qreal cx, qreal cy, const QString &value, bool vertical = false)
{
    const QRectF body = vertical ? QRectF(cx - 7, cy - 20, 14, 40) : QRectF(cx - 20, cy - 7, 40, 14);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(ResistorBody);
    p.drawRoundedRect(body, 3, 3);
    // colour bands
    const QColor bands[3] = {QColor(150, 75, 0), QColor(200, 0, 0), QColor(255, 160, 0)};
    for (int i = 0; i < 3; ++i) {
        // Offsets run -10, -2 and 6 from the centre, so the three 3-pixel bands stay within the
        // 40-pixel body. The band colours are the same whatever the value; only the label tells
        // resistors apart.
        const qreal off = -10 + i * 8;
        const QRectF band = vertical ? QRectF(cx - 7, cy + off, 14, 3) : QRectF(cx + off, cy - 7, 3, 14);
        p.fillRect(band, bands[i]);
    }
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Ink);
    const QRectF label = vertical ? QRectF(cx + 10, cy - 8, 60, 16) : QRectF(cx - 30, cy - 24, 60, 14);
    p.drawText(label, vertical ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter, value);
}

// A normally closed contact between two points of the same height.
void contact(QPainter &p, qreal x0, qreal x1, qreal y, bool open = false)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(Ink);
    p.drawEllipse(QPointF(x0, y), 2.5, 2.5);
    p.drawEllipse(QPointF(x1, y), 2.5, 2.5);
    // The open form tilts the arm up and ends it short of the second point. The closed form lets
    // it reach that point almost level.
    if (open)
        p.drawLine(QPointF(x0, y), QPointF(x1 - 2, y - 12));
    else
        p.drawLine(QPointF(x0, y), QPointF(x1, y - 2));
}

// Draws a closed loop from the left edge of the detector through the contact and back to the same
// edge, so the caller only has to bring both lines to DetLeft.
void detectorContact(QPainter &p, qreal yTop, qreal yBottom)
{
    // Inside the detector the zone line runs through the contact down to the common line.
    const qreal x = DetLeft + 30;
    wire(p, QPointF(DetLeft, yTop), QPointF(x - 14, yTop));
    contact(p, x - 14, x + 14, yTop);
    wire(p, QPointF(x + 14, yTop), QPointF(x + 40, yTop));
    wire(p, QPointF(x + 40, yTop), QPointF(x + 40, yBottom));
    wire(p, QPointF(x + 40, yBottom), QPointF(DetLeft, yBottom));
}

void title(QPainter &p, const QString &text)
{
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Ink);
    p.drawText(QRect(0, 4, W, 20), Qt::AlignCenter, text);
}

void radioWaves(QPainter &p, QPointF c)
{
    p.setPen(QPen(QColor(20, 90, 170), 2));
    p.setBrush(Qt::NoBrush);
    // Four arcs with radii 10, 18, 26 and 34. Qt counts arc angles in sixteenths of a degree,
    // hence the factor 16: each arc starts at 30 degrees and spans 120, centred on straight up.
    for (int r = 10; r <= 34; r += 8)
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    p.setBrush(QColor(20, 90, 170));
    p.drawEllipse(c, 4, 4);
}

// The order matters to draw: first the series resistor, second the one across the contact, third
// the one in series with the contact. An empty list means the type has no resistors.
QStringList resistorValues(int type)
{
    switch (type) {
    case 4:
        return {"1K"};
    case 5:
        return {"2.2K"};
    case 6:
        return {"3.3K"};
    case 7:
        return {"3.9K"};
    case 8:
        return {"4.7K"};
    case 9:
        return {"6.8K"};
    case 10:
        return {"8.2K"};
    case 11:
        return {"4.7K", "2.2K"};
    case 12:
        return {"6.8K", "3.3K"};
    case 13:
        return {"2.2K", "1K"};
    case 14:
        return {"6.8K", "6.8K"};
    case 15:
        return {"2.2K", "1K", "4.7K"};
    default:
        return {};
    }
}

// Expects a type from 0 to 15. The default branch indexes the resistor list without checking for
// an empty one, so WiringPicture must keep other numbers out.
QPixmap draw(int type)
{
    QPixmap pm(W, H);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const PickList &types = ZoneTypeList();
    // The caption is the type's own text from the pick list; a list shorter than the type number
    // gives an empty caption instead of an out-of-range read.
    title(p, type >= 0 && type < types.count() ? types.at(type) : QString());
    panel(p);

    const QPointF z(PanelRight, LineZ);
    const QPointF c(PanelRight, LineC);
    switch (type) {
    case 0: { // not configured: nothing connected
        p.setPen(QPen(QColor(150, 150, 150), 1.5, Qt::DashLine));
        p.drawLine(z, QPointF(DetLeft - 60, LineZ));
        p.drawLine(c, QPointF(DetLeft - 60, LineC));
        QFont f = p.font();
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(150, 150, 150));
        p.drawText(QRect(DetLeft - 40, PanelTop, 120, PanelBottom - PanelTop), Qt::AlignCenter,
                   QStringLiteral("?"));
        break;
    }
    case 1: // no end-of-line resistor: the contact straight on the line
        // The detector box is filled, so it has to be painted before the wires and contact that
        // run over it. The other branches keep the same order.
        detector(p, QStringLiteral("N.C."));
        wire(p, z, QPointF(DetLeft, LineZ));
        wire(p, c, QPointF(DetLeft, LineC));
        detectorContact(p, LineZ, LineC);
        break;
    case 2: { // switch
        detector(p, QStringLiteral("SWITCH"));
        wire(p, z, QPointF(DetLeft, LineZ));
        wire(p, c, QPointF(DetLeft, LineC));
        const qreal x = DetLeft + 54;
        wire(p, QPointF(DetLeft, LineZ), QPointF(x, LineZ));
        wire(p, QPointF(x, LineZ), QPointF(x, LineZ + 20));
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(x, LineZ + 20), QPointF(x + 16, LineZ + 44));
        p.drawLine(QPointF(x + 8, LineZ + 14), QPointF(x + 24, LineZ + 14));
        // The lower wire starts at LineZ + 48, off the end of the slanted arm, so the switch is
        // shown open.
        wire(p, QPointF(x, LineZ + 48), QPointF(x, LineC));
        wire(p, QPointF(x, LineC), QPointF(DetLeft, LineC));
        break;
    }
    case 3: // radio zone: no wires
        detector(p, QStringLiteral("RADIO"));
        radioWaves(p, QPointF(DetLeft + 54, LineZ + 40));
        radioWaves(p, QPointF(PanelRight + 60, LineZ + 40));
        break;
    default: {
        const QStringList values = resistorValues(type);
        // Types 4 to 10 have one value and become EOL; types 11 to 15 have two or three and become
        // DEOL.
        detector(p, values.size() == 1 ? QStringLiteral("EOL") : QStringLiteral("DEOL"));
        wire(p, c, QPointF(DetLeft, LineC));
        if (values.size() == 1) {
            // The contact in series with one resistor at the end of the line.
            wire(p, z, QPointF(DetLeft - 70, LineZ));
            resistor(p, DetLeft - 50, LineZ, values[0]);
            wire(p, QPointF(DetLeft - 30, LineZ), QPointF(DetLeft, LineZ));
            detectorContact(p, LineZ, LineC);
        } else {
            // The first resistor in series, the second across the contact (a third in series with the
            // contact for three resistors).
            wire(p, z, QPointF(DetLeft - 70, LineZ));
            resistor(p, DetLeft - 50, LineZ, values[0]);
            wire(p, QPointF(DetLeft - 30, LineZ), QPointF(DetLeft, LineZ));
            const qreal x = DetLeft + 16;
            wire(p, QPointF(DetLeft, LineZ), QPointF(x, LineZ));
            contact(p, x, x + 28, LineZ);
            const qreal x2 = x + 28;
            if (values.size() == 3) {
                wire(p, QPointF(x2, LineZ), QPointF(x2 + 6, LineZ));
                // The body is 40 wide, so centred at x2 + 26 it covers x2 + 6 to x2 + 46, exactly
                // where the wires on either side stop and resume.
                resistor(p, x2 + 26, LineZ, values[2]);
                wire(p, QPointF(x2 + 46, LineZ), QPointF(DetRight - 12, LineZ));
            } else {
                wire(p, QPointF(x2, LineZ), QPointF(DetRight - 12, LineZ));
            }
            wire(p, QPointF(DetRight - 12, LineZ), QPointF(DetRight - 12, LineC));
            wire(p, QPointF(DetRight - 12, LineC), QPointF(DetLeft, LineC));
            // parallel resistor across the contact
            wire(p, QPointF(x, LineZ), QPointF(x, LineZ + 12));
            resistor(p, x, LineZ + 32, values[1], true);
            wire(p, QPointF(x, LineZ + 52), QPointF(x, LineZ + 60));
            wire(p, QPointF(x, LineZ + 60), QPointF(x2, LineZ + 60));
            wire(p, QPointF(x2, LineZ + 60), QPointF(x2, LineZ));
        }
        break;
    }
    }
    // Painting ends before the pixmap is returned, so no painter is still attached to it when the
    // caller gets it.
    p.end();
    return pm;
}

} // namespace

QSize WiringPictureSize()
{
    return QSize(W, H);
}

QPixmap WiringPicture(int type)
{
    // Besides giving a null pixmap for unknown types, this check limits the cache to sixteen
    // entries and upholds what draw expects.
    if (type < 0 || type > 15) return QPixmap();
    // Lives for the whole run and has no locking. QPixmap belongs to the GUI thread, so call this
    // from there.
    static QHash<int, QPixmap> cache;
    auto it = cache.find(type);
    if (it == cache.end()) it = cache.insert(type, draw(type));
    return it.value();
}

QPixmap WiringPicture(const QString &name)
{
    // The length test comes first because at(0) must not be called on an empty string.
    if (name.size() < 2 || name.at(0) != QLatin1Char('B')) return QPixmap();
    bool ok = false;
    const int type = name.mid(1).toInt(&ok);
    // Converting the number back and comparing accepts one spelling per picture: "B4" passes,
    // while "B04" and "B+4" parse as 4 but are refused. "B16" passes here and gets its null pixmap
    // from the overload below.
    if (!ok || QString::number(type) != name.mid(1)) return QPixmap();
    return WiringPicture(type);
}

// Positions are the top-left corner of the label in picture pixels, for example (126, 56) for Z.
// Z2 and Z3 share one spot, so only one of them should be visible at a time.
QPoint WiringLabelPosition(WiringLabel label)
{
    switch (label) {
    case WiringLabel::Z:
        return QPoint(PanelRight + 10, LineZ - 24);
    case WiringLabel::Z1:
        return QPoint(PanelRight + 10, LineC + 6);
    case WiringLabel::Z2:
        return QPoint(DetLeft + 20, DetTop - 20);
    case WiringLabel::Z3:
        return QPoint(DetLeft + 20, DetTop - 20);
    }
    return QPoint();
}
