/*
 * Draws a lamp and switches it between a lit and a dark picture, by itself while it blinks. A
 * change of colour, style or frame rebuilds both pictures in CreateLedBitmap: it takes a base
 * picture and recolours its areas by flood fill. Value and blink changes leave the pictures alone
 * and only move fColorTemp, the index that paintEvent reads through ShownPicture. While the lamp
 * is lit and blinking, a child timer flips that index.
 */
#include "ui/widgets/led.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

// Marker colour of the lamp face. CreateLedBitmap recolours the face by filling from the centre,
// so the face has to be one connected area of this exact colour.
const QRgb kLime = qRgb(0x00, 0xFF, 0x00);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kGrey = qRgb(0x80, 0x80, 0x80);

enum class Shape { Round, Square, Rect };

struct PictureSpec
{
    const char *name; // without the B/N prefix
    int width;
    int height;
    Shape shape;
};

// Width and height must agree with ThhALed::StyleSize, which sizes the control and gives the
// centre point for the fills.
const PictureSpec kSpecs[] = {
    {"SM", 16, 16, Shape::Round},    {"LG", 22, 22, Shape::Round}, {"SQSM", 16, 16, Shape::Square},
    {"SQLG", 22, 22, Shape::Square}, {"VT", 16, 22, Shape::Rect},  {"HZ", 22, 16, Shape::Rect},
};

// The lamp face of a picture: round faces by distance from the centre, the others as an inset box.
bool InFace(const PictureSpec &spec, int x, int y)
{
    const double cx = spec.width / 2.0, cy = spec.height / 2.0;
    switch (spec.shape) {
    case Shape::Round: {
        // Measured from pixel centres. At 16 pixels the centre is 8, so in row 7 column 2 gives
        // 5.5² + 0.5² = 30.5, within 5.6² = 31.36, and column 1 falls outside: the face spans
        // columns 2 to 13.
        const double r = spec.width <= 16 ? 5.6 : 8.1;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy <= r * r;
    }
    case Shape::Square: {
        const int inset = spec.width <= 16 ? 3 : 4;
        return x >= inset && x < spec.width - inset && y >= inset && y < spec.height - inset;
    }
    case Shape::Rect: {
        const int insetX = spec.width < spec.height ? 4 : 3;
        const int insetY = spec.width < spec.height ? 3 : 4;
        return x >= insetX && x < spec.width - insetX && y >= insetY && y < spec.height - insetY;
    }
    }
    return false;
}

QImage DrawPicture(const PictureSpec &spec, bool bordered)
{
    QImage image(spec.width, spec.height, QImage::Format_RGB32);
    image.fill(kSilver);
    if (bordered) {
        // Raised frame: light top and left edges, dark bottom and right edges.
        for (int x = 0; x < spec.width; ++x) {
            image.setPixel(x, 0, kWhite);
            image.setPixel(x, spec.height - 1, kGrey);
        }
        for (int y = 0; y < spec.height; ++y) {
            image.setPixel(0, y, kWhite);
            image.setPixel(spec.width - 1, y, kGrey);
        }
        // The column loop has just painted the bottom-left corner white, so it is set back to grey
        // here.
        image.setPixel(0, spec.height - 1, kGrey);
        image.setPixel(spec.width - 1, 0, kGrey);
    }
    // The face's top-left extent is gathered while painting, because the highlight is placed
    // relative to it. For the small round lamp minX is 2, which puts the highlight's corner at (4,
    // 4).
    int minX = spec.width, minY = spec.height;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            if (InFace(spec, x, y)) {
                image.setPixel(x, y, kLime);
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    // A small highlight towards the top-left of the face: three white pixels in an L.
    const int hx = spec.shape == Shape::Round ? minX + (spec.width <= 16 ? 2 : 3) : minX + 1;
    const int hy = spec.shape == Shape::Round ? minY + (spec.height <= 16 ? 2 : 3) : minY + 1;
    for (QPoint p : {QPoint(hx, hy), QPoint(hx + 1, hy), QPoint(hx, hy + 1)})
        if (InFace(spec, p.x(), p.y())) image.setPixel(p, kWhite);
    return image;
}

} // namespace

QImage LedPicture(const QString &name)
{
    // The shortest valid name is a prefix and two letters, such as "BSM".
    if (name.size() < 3) return {};
    const QChar prefix = name.at(0);
    if (prefix != QLatin1Char('B') && prefix != QLatin1Char('N')) return {};
    const QString rest = name.mid(1);
    for (const PictureSpec &spec : kSpecs)
        if (rest == QLatin1String(spec.name)) return DrawPicture(spec, prefix == QLatin1Char('B'));
    return {};
}

void FloodFillImage(QImage &image, QPoint seed, QColor color)
{
    // A seed outside the image leaves it untouched.
    if (!image.rect().contains(seed)) return;
    // setPixel takes a colour only in direct-colour formats; in an indexed image it would take a
    // palette index.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb target = image.pixel(seed);
    const QRgb fill = color.rgb();
    // Needed for the loop to end: with equal colours a filled pixel would still match the target
    // and be pushed again without limit.
    if (target == fill) return;
    // An explicit stack instead of recursion, so a large area cannot exhaust the call stack.
    // Neighbours are pushed unchecked; the test after the pop drops those that are outside,
    // already filled or of another colour.
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != target) continue;
        image.setPixel(p, fill);
        stack.push_back(p + QPoint(1, 0));
        stack.push_back(p + QPoint(-1, 0));
        stack.push_back(p + QPoint(0, 1));
        stack.push_back(p + QPoint(0, -1));
    }
}

ThhALed::ThhALed(QWidget *owner)
    : QWidget(owner), fTrueColor(QColor(0x00, 0xFF, 0x00)), fFalseColor(QColor(0xC0, 0xC0, 0xC0)),
      fBordColor(QApplication::palette().color(QPalette::Button))
{
    resize(16, 16);
    fColorTemp = true;
    CreateLedBitmap();
}

ThhALed::~ThhALed()
{
    // Stops the blinking before the pictures are released.
    ResetLedTimer();
    FreeLedBitmap();
}

QSize ThhALed::StyleSize(TLEDStyle style)
{
    switch (style) {
    case LEDSmall:
    case LEDSqSmall:
        return {16, 16};
    case LEDLarge:
    case LEDSqLarge:
        return {22, 22};
    case LEDVertical:
        return {16, 22};
    case LEDHorizontal:
        return {22, 16};
    }
    return {16, 16};
}

QString ThhALed::StyleResource(TLEDStyle style, bool bordered)
{
    // Indexed by the enum value, so the order must stay that of TLEDStyle: LEDSqLarge is 3 and
    // gives "SQLG".
    static const char *const names[] = {"SM", "LG", "SQSM", "SQLG", "VT", "HZ"};
    return QLatin1String(bordered ? "B" : "N") + QLatin1String(names[int(style)]);
}

QSize ThhALed::sizeHint() const
{
    return StyleSize(fLEDStyle);
}

void ThhALed::FreeLedBitmap()
{
    fLedBitmap[0] = QImage();
    fLedBitmap[1] = QImage();
}

void ThhALed::CreateLedBitmap()
{
    FreeLedBitmap();
    const QSize size = StyleSize(fLEDStyle);
    resize(size);
    QImage base = LedPicture(StyleResource(fLEDStyle, fBordered));
    // The surroundings first: a lamp face in the false colour (silver by default) must not be taken
    // for part of the silver surroundings.
    if (!fBordered) FloodFillImage(base, QPoint(0, 0), fBordColor);
    // Both start as the same picture; QImage copies on write, so each fill below changes its own
    // copy only.
    fLedBitmap[0] = base;
    fLedBitmap[1] = base;
    const QPoint centre(size.width() / 2, size.height() / 2);
    FloodFillImage(fLedBitmap[0], centre, fTrueColor);
    FloodFillImage(fLedBitmap[1], centre, fFalseColor);
}

void ThhALed::SetToTrueColor()
{
    fColorTemp = false;
    update();
}

void ThhALed::SetToFalseColor()
{
    fColorTemp = true;
    update();
}

void ThhALed::SetLedTimer()
{
    // A running timer is kept, so there is never a second one and the blink phase is not
    // disturbed.
    if (fLedTimer) return;
    // Blinking starts with the lit picture; the first dark phase comes after one interval.
    fColorTemp = false;
    fLedTimer = new QTimer(this);
    fLedTimer->setInterval(fInterval);
    connect(fLedTimer, &QTimer::timeout, this, &ThhALed::LedTimerTick);
    fLedTimer->start();
    update();
}

void ThhALed::ResetLedTimer()
{
    delete fLedTimer;
    fLedTimer = nullptr;
}

void ThhALed::LedTimerTick()
{
    fColorTemp = !fColorTemp;
    update();
    if (OnTimer) OnTimer();
}

void ThhALed::ChangeValue(bool value)
{
    // Setting the same value again does not restart the blinking.
    if (value == fValue) return;
    fValue = value;
    if (value) {
        SetToTrueColor();
        if (fBlink) SetLedTimer();
    } else {
        // The timer goes first, so no later tick can light a lamp that is off.
        ResetLedTimer();
        SetToFalseColor();
    }
}

void ThhALed::ChangeBlink(bool value)
{
    if (value == fBlink) return;
    // The shown picture is put back to match the value first: blinking switched off during a dark
    // phase must leave a lit lamp lit.
    if (fValue)
        SetToTrueColor();
    else
        SetToFalseColor();
    fBlink = value;
    if (value && fValue)
        SetLedTimer();
    else
        ResetLedTimer();
}

void ThhALed::recolourAndKeepBlink(QColor &field, const QColor &value)
{
    if (field == value) return;
    const bool blink = fBlink;
    // Taking the blink off and on again around the rebuild restarts it with the lit picture and a
    // full interval, so a new colour shows at once. With blinking off, both calls return without
    // effect.
    if (blink) ChangeBlink(false);
    field = value;
    CreateLedBitmap();
    ChangeBlink(blink);
    update();
}

void ThhALed::SetTrueColor(const QColor &value)
{
    recolourAndKeepBlink(fTrueColor, value);
}

void ThhALed::SetFalseColor(const QColor &value)
{
    recolourAndKeepBlink(fFalseColor, value);
}

void ThhALed::SetBordColor(const QColor &value)
{
    recolourAndKeepBlink(fBordColor, value);
}

void ThhALed::ChangeStyle(TLEDStyle value)
{
    if (value == fLEDStyle) return;
    fLEDStyle = value;
    // Also resizes the control. The timer and the shown index are not touched, so blinking goes on
    // in phase.
    CreateLedBitmap();
    update();
}

void ThhALed::ChangeBorder(bool value)
{
    if (value == fBordered) return;
    fBordered = value;
    CreateLedBitmap();
    update();
}

void ThhALed::SetInterval(int milliseconds)
{
    fInterval = milliseconds;
    // A running QTimer begins a new period with the new interval; otherwise the stored value is
    // used when SetLedTimer next creates one.
    if (fLedTimer) fLedTimer->setInterval(milliseconds);
}

void ThhALed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Scales the picture when a layout has given the control a size other than the style's.
    painter.drawImage(rect(), ShownPicture());
}

void ThhALed::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter) OnMouseEnter();
}

void ThhALed::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave) OnMouseLeave();
}

void ThhALed::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Letting go of the left button outside the control, after dragging off it, is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}
