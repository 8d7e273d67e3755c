// The data-aware grid of every page: a QTableView over a DatasetTableModel with the shared look,
// cell painting through a page-supplied painter, multi-row selection by record ids, row numbering and
// the placement of in-place editors over a cell.
//
//   auto *g = new DBGrid(page); g->setObjectName("DBGrid15");
//   g->setDataSource(&dm.DataSource_Ingressi);
//   g->setColumns({{"_ID", "ZONAS", 46, true}, {"_Nome", "ETIQUETA", 190}, ...});
//   g->setMultiSelect(true); g->setRowNumbering(true);
//   g->setCellPainter([](GridCell &c) { ColoraGriglia(c); ... });
//   connect(g, &DBGrid::cellClicked, ...);         // after the click moved the current cell
//   connect(g, &DBGrid::currentCellChanged, ...);  // the focused cell changed (user or data)
//
// The current row of the grid is the dataset's current record: moving one moves the other. The
// selected rows are record ids; a record deleted meanwhile simply drops out of every operation.
// A click on a Check cell toggles it (see setToggleChecks) before cellClicked is emitted.
// Mouse: a click selects only the clicked row, Ctrl+click toggles a row, Shift+click adds the range
// from the current row. Keys: arrows without Shift clear the selection, with Shift extend it; Insert
// inserts, Down on the last row appends (unless read-only), Escape cancels a pending insert or edit.
// With toggle selection (link grids) a plain click toggles the clicked row, Space toggles the
// current row and the arrows keep the selection.
//
// Pointer: over a cell the grid reports the row under the pointer (mouseOverRow), shows the hand
// cursor, or the no-entry cursor over a read-only column, the row indicator and a crossed cell
// (DrawUnavailableCell), and hides every visible in-place combo of the grid (a combo that edits
// the cell under the pointer stays).
#pragma once

#include "ui/grid/gridmodel.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

class DBGrid;

// Colours of the system roles the grids use (the classic desktop scheme).
namespace GridColors {
inline const QColor Background{237, 242, 252}; // the grids' own colour, a light blue
inline const QColor ActiveBorder{180, 180, 180};
inline const QColor HeaderText{0, 0, 0}; // on ActiveBorder in every style
inline const QColor InactiveBorder{244, 247, 252};
inline const QColor ActiveCaption{153, 180, 209};
inline const QColor ButtonFace{240, 240, 240};
inline const QColor Window{255, 255, 255};
inline const QColor Silver{192, 192, 192};
inline const QColor Highlight{0, 114, 206}; // the classic blue, a shade darker so white text reads
inline const QColor HighlightText{255, 255, 255};
inline const QColor GrayText{109, 109, 109}; // disabled text
} // namespace GridColors

// One cell being painted. brush, pen and font are the canvas state: the platform's default for the
// cell (the selection colours for a selected row, the grid colour otherwise) until a painter
// changes them.
struct GridCell
{
    QPainter *painter = nullptr;
    DBGrid *grid = nullptr;
    QRect rect;
    int row = -1;
    int column = -1;
    const GridColumn *col = nullptr;
    GridRow record;
    QString text;               // the shown text of the column's field
    QVariant value;             // its stored value
    bool selectedState = false; // the current cell of a focused grid
    bool focused = false;       // drawn with the focus (same cell)
    bool rowSelected = false;   // the row is among the grid's selected rows
    QColor brush;
    QColor pen;
    QFont font;

    QString fieldName() const;
    bool readOnly() const;
    int recNo() const { return row + 1; }
    void fill(const QRect &r) const;
    void fill() const { fill(rect); }
    // Text at (dx, dy) from the cell's top left, in pen and font, clipped to the cell.
    void textOut(int dx, int dy, const QString &text) const;
    void textOut(const QRect &inside, int dx, int dy, const QString &text) const;
    // The platform's default drawing: fill, then the text at 2, 2.
    void defaultDraw() const;
};

// Shared cell painters.
void ColoraGriglia(GridCell &cell);
void DrawCheckBoxes(GridCell &cell, bool enable);
void DrawMask(GridCell &cell, bool mask);
// Framed cell (option columns): the cell shrunk by one pixel and filled, a size-grip frame drawn in
// it, the text at 5, 2 in black.
void DrawFramedCell(GridCell &cell, const QString &text);
// Crossed cell: the cell shrunk by one pixel, filled, a cross drawn over it.
void DrawCrossedCell(GridCell &cell);
// Unavailable cell: crossed, with "INDISPONIBL" in black at 5, 1 when asked; the pointer over it is
// the no-entry cursor.
void DrawUnavailableCell(GridCell &cell, bool withText);
// A flag cell: filled; a true flag shows a pushed caption button with its cross in the cell shrunk
// by 2 pixels on each side, a false one leaves it blank.
void DrawPushedCross(GridCell &cell, bool flag);
// The small pictures drawn into a square at the left edge of a cell (side = cell height).
void DrawCellPicture(GridCell &cell, const QPixmap &picture);

class DBGrid : public QTableView
{
    Q_OBJECT
  public:
    using CellPainter = std::function<void(GridCell &)>;

    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    void setDataSource(ds::DataSource *source);
    ds::DataSource *dataSource() const { return m_model->dataSource(); }
    ds::Dataset *dataSet() const { return m_model->dataSet(); }
    DatasetTableModel *tableModel() const { return m_model; }

    // Columns: the first column keeps its width under the spreading rule (minimum width 0), every
    // other column has its design width as its minimum.
    void setColumns(std::vector<GridColumn> columns);
    int columnDefCount() const { return int(m_model->columns().size()); }
    const GridColumn &columnDef(int column) const { return m_model->column(column); }
    GridColumn &columnDef(int column) { return m_model->column(column); }
    void setColumnTitle(int column, const QString &title) { m_model->setColumnTitle(column, title); }
    QString columnTitle(int column) const;
    int columnOfField(const QString &fieldName) const; // -1 when no column shows it
    QString fieldNameOf(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void refreshTitles() { m_model->refreshTitles(); }

    // Options
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    void setRowNumbering(bool on);
    bool rowNumbering() const { return m_numbering; }
    void setIndicator(bool on);
    bool indicator() const { return m_indicator; }
    void setGridReadOnly(bool on);
    bool gridReadOnly() const { return m_model->readOnly(); }
    void setAllowInsert(bool on) { m_allowInsert = on; }
    void setShowCodes(bool on) { m_model->setShowCodes(on); }
    bool showCodes() const { return m_model->showCodes(); }
    void setAutoSpread(bool on) { m_autoSpread = on; }
    // A click on a Check cell toggles it, posts and applies the value to the selected rows
    // (ToggleCheckCell); on by default. Nothing happens while the dataset is closed.
    void setToggleChecks(bool on) { m_toggleChecks = on; }
    bool toggleChecks() const { return m_toggleChecks; }
    // A plain click (and Space) toggles a row in the selection instead of selecting only it.
    void setToggleSelect(bool on) { m_toggleSelect = on; }
    bool toggleSelect() const { return m_toggleSelect; }
    // The whole current row is drawn in the selection colours.
    void setRowSelect(bool on);
    bool rowSelect() const { return m_rowSelect; }
    // In-place editing of text cells, apart from the read-only look (setGridReadOnly does both).
    void setCellEditing(bool on);
    bool cellEditing() const { return m_model->cellEditing(); }
    // The editing switch: the focused cell switches cell editing on in these columns (field names)
    // and off in all others, posting a pending edit when it switches. Empty: no switch.
    void setEditingColumns(QStringList fields);
    // An edit mask for a column's cell editor set at run time (empty: the field's own).
    void setColumnEditMask(int column, const QString &mask);
    // The row under the pointer (-1: none).
    int mouseOverRow() const { return m_mouseOverRow; }
    void setMouseOverRow(int row);
    // The painter marks a crossed cell (DrawUnavailableCell); the pointer shows no-entry over it.
    void markCrossed(int row, int column);
    void unmarkCrossed(int row, int column);
    bool isCrossed(int row, int column) const;

    // The current cell
    int currentRow() const;
    int currentColumnIndex() const;
    QString currentFieldName() const;
    void setCurrentCell(int row, int column);  // moves the dataset
    QRect cellRect(int row, int column) const; // viewport coordinates
    bool hasFocusWithin() const;
    bool cellEditorOpen() const { return state() == QAbstractItemView::EditingState; }

    // Selected rows (record ids, in the order they were selected)
    const std::vector<ds::RecordId> &selectedRows() const { return m_selected; }
    int selectedCount() const { return int(m_selected.size()); }
    bool isSelected(ds::RecordId id) const;
    void setSelected(ds::RecordId id, bool on);
    void selectCurrentRow();
    void clearSelectedRows();

    void setCellPainter(CellPainter painter) { m_painter = std::move(painter); }
    const CellPainter &cellPainter() const { return m_painter; }
    void paintCell(GridCell &cell);

    // Places a widget (a child of the viewport) over a cell; it follows the cell when the grid
    // scrolls and is hidden when the cell scrolls out of view.
    void placeOver(QWidget *widget, int row, int column, int extraWidth = 0, int extraHeight = 0);

    // Repaints every cell.
    void refreshGrid();

    // A typed key never moves the grid to a row that starts with it: on a cell that takes no typing
    // the key is dropped, so it cannot open the editor of another row.
    void keyboardSearch(const QString &search) override;

  Q_SIGNALS:
    void cellClicked(int column);           // OnCellClick: the current cell is the clicked one
    void rightPressed(int row, int column); // a right-button press, before the grid acts on it
    void titleClicked(int column);
    void mouseOverRowChanged(int row);
    void currentCellChanged(int row, int column);
    void selectedRowsChanged();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void onModelCurrentRow(int row);
    void scheduleFocusCheck();
    void checkFocusCell();
    void repositionPlaced();
    void applyColumnWidths();
    void applyEditingSwitch(int column);
    void hideInPlaceCombos(int row, int column);

    DatasetTableModel *m_model;
    CellPainter m_painter;
    std::vector<ds::RecordId> m_selected;
    ds::RecordId m_anchor = ds::NoRecord;
    bool m_multiSelect = false;
    bool m_numbering = false;
    ds::Dataset *m_numbered = nullptr;
    bool m_indicator = false;
    bool m_allowInsert = true;
    bool m_autoSpread = true;
    bool m_toggleChecks = true;
    bool m_toggleSelect = false;
    bool m_rowSelect = false;
    QStringList m_editingColumns;
    int m_mouseOverRow = -1;
    std::vector<std::pair<ds::RecordId, int>> m_crossed;
    int m_syncDepth = 0;
    bool m_resetting = false;
    bool m_focusCheckPending = false;
    ds::RecordId m_lastFocusId = ds::NoRecord;
    int m_lastFocusRow = -2;
    int m_lastFocusColumn = -2;

    struct Placed
    {
        QPointer<QWidget> widget;
        ds::RecordId id;
        int row;
        int column;
        int extraWidth;
        int extraHeight;
    };
    std::vector<Placed> m_placed;
};
