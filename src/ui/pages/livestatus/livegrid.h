// The grids of the live-status frame.
//
// LiveGrid: a grid of fixed-size cells (16-pixel rows, column widths given) in two flavours. A cell
// grid holds controls placed in its cells (`DrawGrid2`, `DrawGrid3`: labels and LEDs, no lines, no
// scroll bars). An owner-drawn grid paints every cell through OnDrawCell (`DrawGrid4`..`DrawGrid7`);
// its row 0 is the fixed header row (it stays in place while the rows scroll) and the installer may
// size its columns.
//
//   auto *g = new LiveGrid("DrawGrid5", 5, 9, {85, 22, 22, 109, 104}, LiveGrid::OwnerDrawn, parent);
//   g->OnDrawCell = [](QPainter &p, int col, int row, const QRect &r) { ... };   // row 0: header
//
// Radio433View (`DrawGrid1`): the hidden 433 MHz page as one painted grid of 40 columns x 17 rows:
// the column legends in row 0, then 64 devices in four blocks of ten columns, each with its name
// "D.n", seven LEDs (tamper, no supervision, inputs 1..5, all off) and two empty level bars "...".
#pragma once

#include <QTableWidget>
#include <QVector>
#include <QWidget>

#include <functional>

class LiveGrid : public QTableWidget
{
    Q_OBJECT
  public:
    enum Kind { Cells, OwnerDrawn };

    LiveGrid(const QString &name, int columns, int rows, const QVector<int> &widths, Kind kind,
             QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Rows of the grid, the header row of an owner-drawn grid included.
    int RowCount() const;
    // Puts a control into a cell of a cell grid (it takes the cell's bounds).
    void PlaceInCell(int column, int row, QWidget *control);
    // The rectangle of a cell in its grid's viewport (row 0 of an owner-drawn grid is the header).
    QRect CellRect(int column, int row) const;
    // Paints one cell into a picture of the cell's size (tests and screenshots).
    QImage CellPicture(int column, int row) const;

    std::function<void(QPainter &painter, int column, int row, const QRect &rect)> OnDrawCell;

    QSize sizeHint() const override;

  private:
    Kind m_kind;
};

class Radio433View : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 17;

    explicit Radio433View(QWidget *parent = nullptr);

    // The legend of a column in row 0 (" T", " S", "C1".."C5", "BAT", "SIG"; empty for a name column).
    static QString Legend(int column);
    // The device name of a cell ("D.1".."D.64" in columns 0, 10, 20, 30 of rows 1..16).
    static QString DeviceName(int column, int row);
    QRect CellRect(int column, int row) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
};
