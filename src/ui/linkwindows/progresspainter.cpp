/*
 * Paints a percentage bar and its caption, either through a QStyle or as plain rounded rectangles.
 * DrawProgressBar builds the caption and hands over to DrawProgressBarCaption, which draws track,
 * fill and text in that order between a save and a restore of the painter. Both looks take the
 * filled width from FillWidth, so they round alike.
 */
#include "ui/linkwindows/progresspainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <cmath>

namespace {

// Colours of the plain look ($BBGGRR in the system's notation).
const QColor kTrack(0xEB, 0xEB, 0xEB); // $EBEBEB
const QColor kFill(0x84, 0xC1, 0xFF);  // $FFC184

int FillWidth(int width, float value)
{
    // Cuts down to whole pixels: width 99 at 50 percent gives 49. Zero, negative and NaN values
    // give 0, and the upper limit keeps the conversion to int in range for huge values.
    const double w = std::trunc(double(width) * double(value) / 100.0);
    if (!(w > 0)) // also NaN
        return 0;
    return w > 1e6 ? 1000000 : int(w);
}

QFont CaptionFont(const QFont &font, int height)
{
    QFont f(font);
    // Starts at the full height in pixels and shrinks until the line height fits; the floor of 1
    // ends the loop in any case.
    int size = std::max(1, height);
    f.setPixelSize(size);
    while (size > 1 && QFontMetrics(f).height() > height) {
        --size;
        f.setPixelSize(size);
    }
    return f;
}

} // namespace

QString ProgressBarCaption(const QString &text, float value)
{
    return text + QLatin1Char(' ') + QString::number(double(value), 'f', 1);
}

// The plain track covers the work rectangle and one more column and row (the rounded rectangle is
// drawn to the work rectangle's right and bottom edges inclusive); the fill is measured on that.
static QRect PlainTrackRect(const QRect &rect)
{
    return rect.adjusted(1, 1, 0, 0);
}

QRect ProgressBarFillRect(const QRect &rect, float value)
{
    const QRect r = PlainTrackRect(rect);
    return QRect(r.left(), r.top(), FillWidth(r.width(), value), r.height());
}

void DrawProgressBar(QPainter &painter, const QRect &rect, const QFont &font, float value,
                     const QString &text, const QStyle *style, const QWidget *widget)
{
    DrawProgressBarCaption(painter, rect, font, value, ProgressBarCaption(text, value), style, widget);
}

void DrawProgressBarCaption(QPainter &painter, const QRect &rect, const QFont &font, float value,
                            const QString &caption, const QStyle *style, const QWidget *widget)
{
    painter.save();
    const QRect r = rect.adjusted(1, 1, -1, -1);
    const QRect textRect = r;

    if (style) {
        QStyleOptionProgressBar option;
        if (widget)
            option.initFrom(widget);
        else
            option.palette = QApplication::palette();
        option.rect = r;
        option.minimum = 0;
        option.maximum = 100;
        option.progress = 0;
        option.state |= QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBarGroove, &option, &painter, widget);
        const QRect inner = r.adjusted(2, 2, -2, -2);
        // The chunk's rectangle already carries the percentage, so the style is told 100 and fills
        // all of it. A bar 100 wide has an inner width of 94, so 50 percent gives a chunk of 47.
        QRect chunk(inner.left(), inner.top(), FillWidth(inner.width(), value), inner.height());
        if (chunk.width() > 0) {
            option.rect = chunk;
            option.progress = 100;
            style->drawControl(QStyle::CE_ProgressBarContents, &option, &painter, widget);
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTrack);
        painter.drawRoundedRect(PlainTrackRect(rect), 1.5, 1.5);
        const QRect fill = ProgressBarFillRect(rect, value);
        if (fill.width() > 0) {
            painter.setBrush(kFill);
            painter.drawRoundedRect(fill, 1.5, 1.5);
            const int right = fill.left() + fill.width(); // one past the last filled column
            // Squares the end by painting over the last three columns of a fill wider than three.
            // A bar 100 wide from x 0 at 50 percent fills columns 1 to 49 and repaints 47 to 49.
            if (fill.left() + 3 < right)
                painter.fillRect(QRect(right - 3, fill.top(), 3, fill.height()), kFill);
        }
    }

    painter.setFont(CaptionFont(font, textRect.height()));
    painter.setPen(QApplication::palette().color(QPalette::Shadow));
    painter.setBackgroundMode(Qt::TransparentMode);
    // Measured with the font just set, so the cut matches what is drawn.
    const QString shown = painter.fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}
