#include "ui/pages/outputs/linkgrids.h"

#include "ui/grid/grid.h"

#include <QFontMetrics>
#include <QPainter>

void PaintLinkGridCell(GridCell &cell, LinkGridRole role, const QString &text)
{
    ColoraGriglia(cell);
    ds::Dataset *d = cell.grid ? cell.grid->dataSet() : nullptr;
    if (cell.fieldName() != QLatin1String("_Nome") || !d || !d->active() || d->isEmpty()) return;
    // Among the grid's selected rows (not merely the current row of a whole-row look).
    const bool selected = cell.grid->isSelected(cell.grid->tableModel()->recordId(cell.row));
    if (!selected) {
        DrawFramedCell(cell, text);
        return;
    }
    // A selected row: the text stands on the selection colour over the framed cell, as text drawn
    // with an opaque background does.
    const QColor band = role == LinkGridRole::Source ? kSourceSelected : kLinkSelected;
    cell.brush = band;
    DrawFramedCell(cell, QString());
    const QRect inside = cell.rect.adjusted(1, 1, -1, -1);
    const QFontMetrics metrics(cell.font);
    const QRect behind(inside.left() + 4, inside.top() + 1, metrics.horizontalAdvance(text) + 2,
                       metrics.height());
    cell.painter->fillRect(behind.intersected(inside), band);
    cell.textOut(inside, 4, 1, text);
}
