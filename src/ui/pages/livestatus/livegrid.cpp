/*
 * Provides two widgets that show status as dense tables with rows of 16 pixels. LiveGrid is a
 * table of one of two kinds: the owner-drawn kind leaves the painting of header and cells to the
 * OnDrawCell callback, the other goes without headers, lines and scroll bars. In an owner-drawn
 * grid the header counts as row 0, so table row n is row n + 1 for the callback, and RowCount and
 * CellRect convert between the two counts. Radio433View has no table behind it: it computes each
 * rectangle from column and row and paints a fixed picture.
 */
#include "ui/pages/livestatus/livegrid.h"

#include "ui/linkwindows/progresspainter.h"
#include "ui/widgets/led.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 16;

// Paints the data cells of an owner-drawn grid through its OnDrawCell (rows counted from 1).
class CellPainter : public QStyledItemDelegate
{
  public:
    explicit CellPainter(LiveGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_grid->OnDrawCell) return;
        painter->save();
        // The clip keeps a callback from drawing into the neighbouring cells; save and restore
        // keep its pen, font and clip from reaching the next cell.
        painter->setClipRect(option.rect);
        m_grid->OnDrawCell(*painter, index.column(), index.row() + 1, option.rect);
        painter->restore();
    }

  private:
    LiveGrid *m_grid;
};

// The fixed header row of an owner-drawn grid, painted through the same OnDrawCell (row 0).
class HeaderRow : public QHeaderView
{
  public:
    explicit HeaderRow(LiveGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

  protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid() || !m_grid->OnDrawCell) return;
        painter->save();
        painter->setClipRect(rect);
        m_grid->OnDrawCell(*painter, logicalIndex, 0, rect);
        painter->restore();
    }
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), kRowHeight}; }

  private:
    LiveGrid *m_grid;
};

} // namespace

LiveGrid::LiveGrid(const QString &name, int columns, int rows, const QVector<int> &widths, Kind kind,
                   QWidget *parent)
    : QTableWidget(parent), m_kind(kind)
{
    setObjectName(name);
    setColumnCount(columns);
    // The header takes one of the requested rows: for 9 rows the table gets 8, and RowCount gives
    // 9 again.
    setRowCount(kind == OwnerDrawn ? rows - 1 : rows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A header's default minimum depends on font and style and may exceed this row height.
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    if (kind == OwnerDrawn) {
        auto *header = new HeaderRow(this);
        // Has to come before the column widths are set: they are stored in the header and would go
        // with the replaced one.
        setHorizontalHeader(header);
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setMinimumSectionSize(8);
        header->setFixedHeight(kRowHeight);
        header->setHighlightSections(false);
        // setItemDelegate takes no ownership; the delegate is deleted as a child of the grid.
        setItemDelegate(new CellPainter(this));
        setShowGrid(true);
        QFont f = font();
        f.setFamily(QStringLiteral("Tahoma"));
        f.setPointSize(8);
        f.setBold(true);
        setFont(f);
    } else {
        horizontalHeader()->hide();
        setShowGrid(false);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    horizontalHeader()->setMinimumSectionSize(8);
    // Columns without a width in the list keep the default one, and surplus widths are ignored.
    for (int c = 0; c < columns && c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}

int LiveGrid::RowCount() const
{
    return rowCount() + (m_kind == OwnerDrawn ? 1 : 0);
}

// The table becomes the owner of the control and deletes a different widget the cell held before.
void LiveGrid::PlaceInCell(int column, int row, QWidget *control)
{
    setCellWidget(row, column, control);
    control->show();
}

// Row 0 of an owner-drawn grid is given in the header's coordinates, the other rows in those of
// the table's viewport. Unscrolled, rows 0 and 1 therefore both start at y = 0.
QRect LiveGrid::CellRect(int column, int row) const
{
    if (m_kind == OwnerDrawn && row == 0) {
        const QHeaderView *h = horizontalHeader();
        return QRect(h->sectionViewportPosition(column), 0, h->sectionSize(column), h->height());
    }
    return visualRect(model()->index(m_kind == OwnerDrawn ? row - 1 : row, column));
}

// Renders one cell off screen through the same callback, with row 0 as the header in an
// owner-drawn grid. Without a callback the picture stays white.
QImage LiveGrid::CellPicture(int column, int row) const
{
    const int width = columnWidth(column);
    QImage image(width, kRowHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (OnDrawCell) {
        QPainter p(&image);
        // A painter on an image does not start with the grid's font.
        p.setFont(font());
        OnDrawCell(p, column, row, QRect(0, 0, width, kRowHeight));
    }
    return image;
}

// Room for all columns and rows without scrolling: 9 rows with a frame of 1 pixel need 2 + 9 * 16
// = 146 pixels in height.
QSize LiveGrid::sizeHint() const
{
    int width = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    const int height = 2 * frameWidth() + RowCount() * kRowHeight;
    return {width, height};
}

// ---------------------------------------------------------------------------------------------------

namespace {

constexpr int kNameWidth = 40;
constexpr int kLedWidth = 18;
constexpr int kBarWidth = 44;

// The columns repeat in blocks of ten: one name, seven LEDs, two bars. A block is 40 + 7 * 18 + 2
// * 44 = 254 pixels wide.
int ColumnWidth(int column)
{
    const int k = column % 10;
    return k == 0 ? kNameWidth : k <= 7 ? kLedWidth : kBarWidth;
}

// Sums the widths to the left, so column 12 starts at 254 + 40 + 18 = 312. Passing kColumns gives
// the total width, as sizeHint and paintEvent do.
int ColumnLeft(int column)
{
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += ColumnWidth(c);
    return x;
}

QImage OffLed(ThhALed::TLEDStyle style)
{
    // The 433 MHz LEDs: tamper and supervision rectangular, the inputs small and round, all off
    // in the highlight colour.
    QImage picture = LedPicture(ThhALed::StyleResource(style, true)).convertToFormat(QImage::Format_ARGB32);
    // The fill starts at the centre of the picture, so it recolours the lens.
    FloodFillImage(picture, QPoint(picture.width() / 2, picture.height() / 2),
                   QPalette().color(QPalette::Highlight));
    return picture;
}

} // namespace

Radio433View::Radio433View(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawGrid1"));
    // Qt fills the background with the Window colour before paintEvent runs, so the white set
    // below needs no drawing there.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QString Radio433View::Legend(int column)
{
    static const char *const kLegends[10] = {"", " T", " S", "C1", "C2", "C3", "C4", "C5", "BAT", "SIG"};
    return column >= 0 && column < kColumns ? QString::fromLatin1(kLegends[column % 10]) : QString();
}

// Only the first column of a block names devices, and row 0 is the legend. The whole division
// comes first and each block adds 16: column 0, row 1 is D.1, column 10, row 1 is D.17.
QString Radio433View::DeviceName(int column, int row)
{
    if (column < 0 || column >= kColumns || column % 10 != 0 || row < 1 || row >= kRows) return {};
    return QStringLiteral("D.") + QString::number(column / 10 * 16 + row);
}

QRect Radio433View::CellRect(int column, int row) const
{
    return QRect(ColumnLeft(column), row * kRowHeight, ColumnWidth(column), kRowHeight);
}

QSize Radio433View::sizeHint() const
{
    return {ColumnLeft(kColumns), kRows * kRowHeight};
}

void Radio433View::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Made anew on each paint, so the LEDs follow a changed highlight colour; two pictures serve
    // all cells.
    const QImage rect = OffLed(ThhALed::LEDHorizontal);
    const QImage round = OffLed(ThhALed::LEDSmall);
    p.setPen(QColor(0xD0, 0xD0, 0xD0));
    // The loops run to kColumns and kRows inclusive to draw the closing lines. The lines come
    // first, so texts and LEDs lie on top.
    for (int c = 0; c <= kColumns; ++c) {
        const int x = ColumnLeft(c);
        p.drawLine(x, 0, x, kRows * kRowHeight);
    }
    for (int r = 0; r <= kRows; ++r)
        p.drawLine(0, r * kRowHeight, ColumnLeft(kColumns), r * kRowHeight);
    for (int c = 0; c < kColumns; ++c) {
        const QRect legend = CellRect(c, 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(legend, Qt::AlignCenter, Legend(c));
        for (int r = 1; r < kRows; ++r) {
            const QRect cell = CellRect(c, r);
            const int k = c % 10;
            if (k == 0) {
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, DeviceName(c, r));
            } else if (k <= 7) {
                const QImage &led = k <= 2 ? rect : round;
                // Centred in the 18 pixels of an LED column, this leaves 1 pixel on each side.
                const QRect target(cell.left() + (cell.width() - 16) / 2, cell.top(), 16, 16);
                p.drawImage(target, led);
            } else {
                // The last two columns of a block show a bar at 0 with dots as its caption, not a
                // measured value.
                DrawProgressBarCaption(p, cell, font(), 0, QStringLiteral("..."));
            }
        }
    }
}
