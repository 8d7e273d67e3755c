// The painter of the link grids (`DBGridUserInputLinkDrawColumnCell`): the source grids that list
// every object (zones, users, partitions) and the link grids that list the objects linked to the
// current record of the page. The outputs page uses it for DBGrid19, DBGrid20, DBGrid23 and
// DBGrid24; the groups page for DBGrid22 and DBGrid21.
//
//   grid->setCellPainter([](GridCell &c) { PaintLinkGridCell(c, LinkGridRole::Source, text); });
#pragma once

#include <QColor>
#include <QString>

struct GridCell;

enum class LinkGridRole {
    Source, // every object: selected rows green
    Links,  // the links of the current record: selected rows red
};

// The background of a selected row.
inline const QColor kSourceSelected{0, 128, 0};
inline const QColor kLinkSelected{255, 0, 0};

// Paints a cell: the common colouring first; the `_Nome` column, while the grid's dataset is open and
// holds records, is framed with the size-grip glyph and shows `text` at 5, 2 in black, on green or red
// for a selected row. Other columns keep the common look.
void PaintLinkGridCell(GridCell &cell, LinkGridRole role, const QString &text);
