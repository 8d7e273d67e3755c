// DrawProgressBar: a horizontal percentage bar with a caption, painted into any painter.
//
//   DrawProgressBar(painter, rect, font, 75, "%");            // plain look: caption "% 75.0"
//   DrawProgressBar(painter, rect, font, 40, "", style);      // the given widget style's bar
//
// With a style the track and the chunk are the style's progress-bar elements; without one the bar is
// drawn as rounded rectangles: a light grey track ($EBEBEB) and a light blue fill ($FFC184, colours in
// blue-green-red order) whose end is square. A value above 100 draws past the track, limited by the
// painter's clipping. The caption is drawn over the bar, centred on one line in the dark-shadow colour,
// with an ellipsis when it does not fit. The painter's pen, brush and font come back as they were.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QStyle;
class QWidget;

// "%s %.1f": the text, a blank and the value with one decimal ("% 75.0", " 40.0").
QString ProgressBarCaption(const QString &text, float value);

// The filled part of the plain look for a bar drawn over `rect` (empty for value 0).
QRect ProgressBarFillRect(const QRect &rect, float value);

void DrawProgressBar(QPainter &painter, const QRect &rect, const QFont &font, float value,
                     const QString &text, const QStyle *style = nullptr, const QWidget *widget = nullptr);

// The same bar with a caption of the caller's own (the live-status grids put the value first).
void DrawProgressBarCaption(QPainter &painter, const QRect &rect, const QFont &font, float value,
                            const QString &caption, const QStyle *style = nullptr,
                            const QWidget *widget = nullptr);
