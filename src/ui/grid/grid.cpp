/*
 * Shows a dataset as a table whose cells can be painted, edited, selected and covered with
 * widgets. To paint, the delegate fills a GridCell with text, value, colours and state and hands
 * it to DBGrid::paintCell, which calls a custom painter or the default ones. The view's current
 * cell and the dataset's current record follow each other: currentChanged moves the record,
 * onModelCurrentRow moves the cell, and m_syncDepth keeps one from setting off the other. Selected
 * rows, crossed cells and placed widgets are tied to record ids, so they stay with their record
 * when rows shift.
 */
#include "ui/grid/grid.h"

#include "ui/dataaware/editmask.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// GridCell and the shared painters

QString GridCell::fieldName() const
{
    return col ? col->fieldName : QString();
}

bool GridCell::readOnly() const
{
    return col && col->readOnly;
}

void GridCell::fill(const QRect &r) const
{
    painter->fillRect(r, brush);
}

// Saves and restores the painter so that this cell's pen, font and clip do not carry over to
// whatever is drawn next. IntersectClip only narrows the clip already set, so the delegate's limit
// to the cell still holds.
void GridCell::textOut(const QRect &inside, int dx, int dy, const QString &t) const
{
    painter->save();
    painter->setClipRect(inside, Qt::IntersectClip);
    painter->setPen(pen);
    painter->setFont(font);
    // The column's alignment: left text starts dx from the left, right text ends dx from the right,
    // centred text is centred in the cell.
    const Qt::Alignment h = col ? (col->alignment & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
    // In a rectangle 3 pixels wide a dx of 5 would give a width of -2; the max turns that into 0.
    QRect r(inside.left() + dx, inside.top() + dy, std::max(0, inside.width() - dx),
            std::max(0, inside.height() - dy));
    if (h & Qt::AlignHCenter)
        r = QRect(inside.left(), inside.top() + dy, inside.width(), std::max(0, inside.height() - dy));
    else if (h & Qt::AlignRight)
        r = QRect(inside.left(), inside.top() + dy, std::max(0, inside.width() - dx),
                  std::max(0, inside.height() - dy));
    // h is 0 when the column's alignment has no horizontal part; the left-hand rectangle was
    // chosen above in that case, and the text is drawn left to match.
    painter->drawText(r, (h ? h : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, t);
    painter->restore();
}

void GridCell::textOut(int dx, int dy, const QString &t) const
{
    textOut(rect, dx, dy, t);
}

// Uses the brush, pen and font as they stand, so a painter sets these first and calls this last.
void GridCell::defaultDraw() const
{
    fill();
    textOut(2, 2, text);
}

// The default colouring. A read-only cell is tested before the focused one, so it keeps its
// inactive colour even when it holds the focus; only an editable focused cell gets the bold
// caption colour.
void ColoraGriglia(GridCell &cell)
{
    // Returning is enough here, because the delegate has already drawn the cell in the highlight
    // colours before it calls the painters.
    if (cell.rowSelected) return; // the platform's drawing of a selected row stays
    if (cell.readOnly()) {
        cell.brush = GridColors::InactiveBorder;
        cell.pen = Qt::black;
    } else if (cell.selectedState) {
        cell.brush = GridColors::Window;
        cell.pen = GridColors::ActiveCaption;
        cell.font.setBold(true);
    } else {
        cell.brush = GridColors::Window;
        cell.pen = Qt::black;
    }
    cell.defaultDraw();
}

namespace {

// A closed square from (x0, y0) to (x1, y1), both corners drawn.
void square(QPainter *p, int x0, int y0, int x1, int y1, const QColor &color)
{
    p->fillRect(QRect(x0, y0, x1 - x0 + 1, 1), color);
    p->fillRect(QRect(x0, y1, x1 - x0 + 1, 1), color);
    p->fillRect(QRect(x0, y0, 1, y1 - y0 + 1), color);
    p->fillRect(QRect(x1, y0, 1, y1 - y0 + 1), color);
}

// Draws the cross in a centred square, 3 pixels clear of the shorter side. A cell of 60 by 20
// gives a side of 14, starting 23 from the left and 3 from the top. In very small cells the side
// stays at 4.
void drawCross(QPainter *p, const QRect &r, const QColor &color)
{
    const int side = std::max(4, std::min(r.width(), r.height()) - 6);
    const QRect sq(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color);
    pen.setWidth(2);
    p->setPen(pen);
    p->drawLine(sq.topLeft(), sq.bottomRight());
    p->drawLine(sq.topRight(), sq.bottomLeft());
    p->restore();
}

// Draws diagonal ridges in the bottom right corner, over a button-coloured background that covers
// all of r.
void drawSizeGrip(QPainter *p, const QRect &r)
{
    p->fillRect(r, GridColors::ButtonFace);
    const int side = std::min(r.height(), 12);
    const int right = r.right() - 1;
    const int bottom = r.bottom() - 1;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // With a side of 12, k takes the values 3, 7 and 11, which makes three grey lines. Each has a
    // white line one pixel nearer to the corner, which gives the raised look.
    for (int k = 3; k <= side; k += 4) {
        p->setPen(QColor(160, 160, 160));
        p->drawLine(right - k + 1, bottom, right, bottom - k + 1);
        p->setPen(Qt::white);
        p->drawLine(right - k + 2, bottom, right, bottom - k + 2);
    }
    p->restore();
}

} // namespace

// Draws the box 11 pixels wide and high in the middle of the cell, and the tick when the value is
// true. A disabled cell gets a cross on silver instead, whatever its value is.
void DrawCheckBoxes(GridCell &cell, bool enable)
{
    QPainter *p = cell.painter;
    const QRect &r = cell.rect;
    if (!enable) {
        p->fillRect(r, GridColors::Silver);
        drawCross(p, r, Qt::black);
        return;
    }
    // In a cell 31 pixels wide the box starts 10 from the left and x1 is 20 from the left, since
    // both ends belong to the box.
    const int x0 = r.left() + (r.width() - 11) / 2;
    const int y0 = r.top() + (r.height() - 11) / 2;
    const int x1 = x0 + 10;
    const int y1 = y0 + 10;
    p->fillRect(r, GridColors::Window);
    square(p, x0 + 1, y0 + 1, x1 - 1, y1 - 1, QColor(255, 255, 0));
    square(p, x0, y0, x1, y1, QColor(255, 0, 255));
    // This frame lies two pixels outside the box, so a ring of the window colour stays visible
    // between it and the inner squares.
    square(p, x0 - 2, y0 - 2, x1 + 2, y1 + 2, Qt::black);
    if (!cell.value.toBool()) return;
    // Each entry is a column offset, a first row and an end row, 3 pixels high. The last seven
    // repeat the first seven one row higher, so the tick comes out 4 pixels thick: column 2 covers
    // rows 4 to 6 and then 3 to 5.
    static const int strokes[14][3] = {{2, 4, 7}, {3, 5, 8}, {4, 6, 9}, {5, 5, 8}, {6, 4, 7},
                                       {7, 3, 6}, {8, 2, 5}, {2, 3, 6}, {3, 4, 7}, {4, 5, 8},
                                       {5, 4, 7}, {6, 3, 6}, {7, 2, 5}, {8, 1, 4}};
    for (const auto &s : strokes) // from y0 + a to y0 + b, the end point not drawn
        p->fillRect(QRect(x0 + s[0], y0 + s[1], 1, s[2] - s[1]), Qt::black);
}

void DrawMask(GridCell &cell, bool mask)
{
    if (mask) cell.painter->fillRect(cell.rect, GridColors::Silver);
}

void DrawFramedCell(GridCell &cell, const QString &text)
{
    const QRect r = cell.rect.adjusted(1, 1, -1, -1);
    cell.fill(r);
    drawSizeGrip(cell.painter, r);
    cell.pen = Qt::black;
    // r is already one pixel inside the cell, so the subtraction places the text 5 and 2 pixels
    // from the cell's own edge.
    cell.textOut(r, 5 - 1, 2 - 1, text);
}

void DrawCrossedCell(GridCell &cell)
{
    const QRect r = cell.rect.adjusted(1, 1, -1, -1);
    cell.fill(r);
    drawCross(cell.painter, r, Qt::black);
}

// Besides drawing, this records the cell as crossed in the grid, and mouseMoveEvent then shows the
// forbidden cursor over it. A painter that draws the cross through DrawCrossedCell alone leaves no
// such mark.
void DrawUnavailableCell(GridCell &cell, bool withText)
{
    DrawCrossedCell(cell);
    if (withText) {
        cell.pen = Qt::black;
        cell.textOut(5, 1, QStringLiteral("INDISPONIBL"));
    }
    if (cell.grid) cell.grid->markCrossed(cell.row, cell.column);
}

void DrawPushedCross(GridCell &cell, bool flag)
{
    cell.fill();
    if (!flag) return;
    const QRect r = cell.rect.adjusted(2, 2, -2, -2);
    QPainter *p = cell.painter;
    // A pressed caption button: dark top and left edges, light bottom and right, the cross one pixel
    // down and right.
    p->fillRect(r, GridColors::ButtonFace);
    p->fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(105, 105, 105));
    p->fillRect(QRect(r.left(), r.top(), 1, r.height()), QColor(105, 105, 105));
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::white);
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::white);
    drawCross(p, r.translated(1, 1), Qt::black);
}

// The picture is scaled into a square as high as the row, at the left edge of the cell; its own
// proportions are not kept.
void DrawCellPicture(GridCell &cell, const QPixmap &picture)
{
    if (picture.isNull()) return;
    const int side = cell.rect.height();
    const QRect sq(cell.rect.left(), cell.rect.top(), side, side);
    cell.painter->drawPixmap(sq, picture);
}

// ---------------------------------------------------------------------------------------------
// The delegate: paints through the grid and edits text cells with a line edit.

namespace {

// Connects the view with the grid's columns: it builds the GridCell for painting, and for text
// columns it makes the line edit and moves the text between editor and model under the column's
// mask or filter.
class GridDelegate : public QStyledItemDelegate
{
  public:
    explicit GridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Draws in layers: the plain cell first, then whatever paintCell adds, and the focus frame on
    // top. A custom painter may therefore draw nothing and still leave a readable cell.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DatasetTableModel *model = m_grid->tableModel();
        GridCell cell;
        cell.painter = p;
        cell.grid = m_grid;
        cell.rect = option.rect;
        cell.row = index.row();
        cell.column = index.column();
        cell.col = &model->column(index.column());
        cell.record = GridRow(model, index.row());
        cell.text = index.data(Qt::DisplayRole).toString();
        cell.value = index.data(DatasetTableModel::ValueRole);
        const QModelIndex cur = m_grid->currentIndex();
        const bool current = cur.isValid() && cur.row() == index.row() && cur.column() == index.column();
        cell.selectedState = current && m_grid->hasFocusWithin();
        cell.focused = cell.selectedState;
        // A row counts as selected either through the grid's own list of records or, with row
        // selection on, by being the current row.
        cell.rowSelected = m_grid->isSelected(model->recordId(index.row())) ||
                           (m_grid->rowSelect() && index.row() == m_grid->currentRow());
        // The mark is dropped before each paint and set again by DrawUnavailableCell, so it tells
        // what the latest paint showed. If it were dropped after paintCell, no cell would stay
        // marked.
        m_grid->unmarkCrossed(index.row(), index.column());
        cell.brush = cell.rowSelected ? GridColors::Highlight : GridColors::Background;
        cell.pen = cell.rowSelected ? GridColors::HighlightText : QColor(Qt::black);
        cell.font = option.font;
        p->save();
        // Keeps painters that draw past the cell from touching its neighbours.
        p->setClipRect(option.rect);
        cell.defaultDraw();
        m_grid->paintCell(cell);
        // While a cell editor is open the frame is left out, as the editor itself shows where the
        // focus is.
        if (cell.focused && !m_grid->cellEditorOpen()) {
            QStyleOptionFocusRect fr;
            fr.rect = option.rect.adjusted(0, 0, -1, -1);
            fr.state = QStyle::State_HasFocus;
            fr.backgroundColor = cell.brush;
            m_grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, p, m_grid);
        }
        p->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const GridColumn &col = m_grid->tableModel()->column(index.column());
        // Other kinds of column get no line edit; a check column, for instance, is changed by the
        // click handler in the constructor.
        if (col.kind != GridColumnKind::Text) return nullptr;
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        const QString mask = maskOf(index);
        if (ds::Dataset *d = m_grid->dataSet()) {
            if (ds::Field *f = d->findField(col.fieldName)) {
                ApplyEditMask(edit, mask);
                // The field's size limits the typing only when no input mask does so already. A
                // translated IP address mask is left out as well, so its text is not cut to the
                // field size.
                if ((f->kind() == ds::FieldKind::Text || f->kind() == ds::FieldKind::AnsiText) &&
                    f->size() > 0 && edit->inputMask().isEmpty() && !TranslateEditMask(mask).ipAddress)
                    edit->setMaxLength(f->size());
                // A character filter takes the place of the field's input mask (an input mask would
                // hand the filter its blanks and refuse every key); the mask still bounds the length.
                if (!col.allowedChars.isEmpty() && !f->def().editMask.isEmpty()) {
                    // The shorter limit wins: a field of size 10 with a mask of length 5 takes 5
                    // characters, and a field without a size takes the mask's length alone.
                    const EditMask fieldMask = TranslateEditMask(f->def().editMask);
                    if (fieldMask.length() > 0)
                        edit->setMaxLength(f->size() > 0 ? std::min(f->size(), fieldMask.length())
                                                         : fieldMask.length());
                }
            }
        }
        // allowedChars describes one character, and the group repeats it: `[0-9]` becomes
        // `(?:[0-9])*`. The validator matches the whole text, so one wrong character refuses the
        // key, while an empty text is accepted. The validator belongs to the editor and is deleted
        // with it.
        if (!col.allowedChars.isEmpty())
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("(?:") + col.allowedChars + QStringLiteral(")*")), edit));
        return edit;
    }

    // Selecting the whole text lets the first typed key replace the old value.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) return;
        const EditMask mask = TranslateEditMask(maskOf(index));
        QString text = EditText(mask, index.data(Qt::EditRole).toString());
        // Filtered text starts without the blanks that pad it (the filter would refuse them).
        if (!m_grid->tableModel()->column(index.column()).allowedChars.isEmpty()) text = text.trimmed();
        edit->setText(text);
        edit->selectAll();
    }

    // Turns the editor's text back into its stored form and writes it only if it differs from what
    // the model holds.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) return;
        const EditMask mask = TranslateEditMask(maskOf(index));
        QString value = StoredText(mask, edit);
        // A filtered column still takes the letter case its field's mask asks for.
        if (!m_grid->tableModel()->column(index.column()).allowedChars.isEmpty()) {
            const QString fieldMask = fieldMaskOf(index);
            // With a field mask that starts with `>`, a typed `ab1` is stored as `AB1`. A leading
            // `<` gives lower case, while `<>` leaves the letters as typed.
            if (fieldMask.startsWith(QLatin1Char('>'))) value = value.toUpper();
            if (fieldMask.startsWith(QLatin1Char('<')) && !fieldMask.startsWith(QLatin1String("<>")))
                value = value.toLower();
        }
        // Opening an editor and leaving it unchanged must not reach setData. The comparison comes
        // after the change of case, so retyping `AB` as `ab` in an upper-case field also counts as
        // unchanged.
        if (value == index.data(Qt::EditRole).toString()) return;
        model->setData(index, value, Qt::EditRole);
    }

  private:
    // Picks the mask in a fixed order: none for a column with a character filter, then the
    // column's own mask, then the field's. The three editor methods all ask here, so that the text
    // is shown and read back under the same mask.
    QString maskOf(const QModelIndex &index) const
    {
        const GridColumn &col = m_grid->tableModel()->column(index.column());
        if (!col.allowedChars.isEmpty()) return QString(); // edited through the character filter
        if (!col.editMask.isEmpty()) return col.editMask;
        return fieldMaskOf(index);
    }
    // Reads the field's mask without regard to the filter, which setModelData needs for the letter
    // case. Without a dataset or a matching field the mask is empty.
    QString fieldMaskOf(const QModelIndex &index) const
    {
        const GridColumn &col = m_grid->tableModel()->column(index.column());
        ds::Dataset *d = m_grid->dataSet();
        ds::Field *f = d ? d->findField(col.fieldName) : nullptr;
        return f ? f->def().editMask : QString();
    }

    DBGrid *m_grid;
};

// Tells the keys that change the row. Home and End alone move within the row, so they count only
// together with Ctrl.
bool isNavigationKey(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        return e->modifiers() & Qt::ControlModifier;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DBGrid

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetTableModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    // Qt's selection model serves only for the current cell here; the selected rows are kept in
    // m_selected and painted by the delegate.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, GridColors::Background);
    setPalette(pal);

    QHeaderView *h = horizontalHeader();
    // Fixed sections keep the header's order equal to the column order.
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setSectionResizeMode(QHeaderView::Interactive);
    QFont tf = h->font();
    tf.setBold(true);
    h->setFont(tf);
    QPalette hp = h->palette();
    hp.setColor(QPalette::Button, GridColors::ActiveBorder);
    hp.setColor(QPalette::Window, GridColors::ActiveBorder);
    hp.setColor(QPalette::ButtonText, GridColors::HeaderText);
    hp.setColor(QPalette::WindowText, GridColors::HeaderText);
    h->setPalette(hp);
    h->setAutoFillBackground(true);

    QHeaderView *v = verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(fontMetrics().height() + 6);
    v->setMinimumSectionSize(fontMetrics().height() + 4);
    v->setVisible(false);

    connect(m_model, &DatasetTableModel::currentRowChanged, this, &DBGrid::onModelCurrentRow);
    // While the model resets, the view's own moves of its current cell (an editor closing, focus
    // coming back) must not move the dataset.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_resetting = true;
        ++m_syncDepth;
    });
    // The view's own reset handler was connected by setModel above and so runs before this one;
    // the guards still cover it. They are lifted before the stored widths are applied.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_resetting = false;
        --m_syncDepth;
        applyColumnWidths();
        // Selections keep only the records that still exist.
        const size_t before = m_selected.size();
        // Without a dataset no id can be checked, so the whole selection goes.
        std::erase_if(m_selected, [this](ds::RecordId id) {
            ds::Dataset *d = dataSet();
            return !d || !d->bookmarkValid(id);
        });
        if (before != m_selected.size()) Q_EMIT selectedRowsChanged();
        repositionPlaced();
    });
    // Keeps widths dragged by the user in the column definition, from which applyColumnWidths
    // restores them after a reset. Sizes that change during the reset itself are not the user's
    // and are skipped.
    connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_resetting && logical >= 0 && logical < columnDefCount()) columnDef(logical).width = size;
        repositionPlaced();
    });
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) { Q_EMIT titleClicked(logical); });
    setMouseTracking(true);
    // The press has already tried to move the dataset to the clicked row. If the dataset stayed on
    // another record, the row test fails and no check is toggled there, but cellClicked is still
    // sent.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid()) return;
        const GridColumn &c = columnDef(index.column());
        if (m_toggleChecks && c.kind == GridColumnKind::Check && !gridReadOnly() && !c.readOnly &&
            index.row() == currentRow())
            ToggleCheckCell(*this, index.column(), c.controlField);
        Q_EMIT cellClicked(index.column());
    });
}

// Gives back this grid's registration; otherwise the count would never reach 0 and posts would go
// on writing `_ID`.
DBGrid::~DBGrid()
{
    if (m_numbered) SetRowNumbering(m_numbered, false);
}

// The old dataset is unregistered before the model changes, and the new one is registered after
// it, because dataSet() then answers with the new one. Selected ids belong to the old dataset and
// are dropped.
void DBGrid::setDataSource(ds::DataSource *source)
{
    if (m_numbered) {
        SetRowNumbering(m_numbered, false);
        m_numbered = nullptr;
    }
    m_selected.clear();
    m_model->setDataSource(source);
    if (m_numbering && dataSet()) {
        m_numbered = dataSet();
        SetRowNumbering(m_numbered, true);
    }
}

void DBGrid::setColumns(std::vector<GridColumn> columns)
{
    // A negative minWidth means that none was given. The first column then may shrink to 0 and the
    // others keep their width as minimum: widths 80 and 120 give minimums 0 and 120.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].minWidth < 0) columns[i].minWidth = i == 0 ? 0 : columns[i].width;
    }
    m_model->setColumns(std::move(columns));
    applyColumnWidths();
}

// Resizing a section sends sectionResized, whose handler writes the same width back and moves the
// placed widgets. Sections that already fit are skipped to spare that work.
void DBGrid::applyColumnWidths()
{
    QHeaderView *h = horizontalHeader();
    for (int i = 0; i < columnDefCount(); ++i) {
        if (h->sectionSize(i) != columnDef(i).width) h->resizeSection(i, columnDef(i).width);
    }
}

QString DBGrid::columnTitle(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DBGrid::columnOfField(const QString &fieldName) const
{
    for (int i = 0; i < columnDefCount(); ++i)
        if (columnDef(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString DBGrid::fieldNameOf(int column) const
{
    return column >= 0 && column < columnDefCount() ? columnDef(column).fieldName : QString();
}

int DBGrid::columnWidth(int column) const
{
    return column >= 0 && column < columnDefCount() ? columnDef(column).width : 0;
}

void DBGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnDefCount()) return;
    columnDef(column).width = width;
    horizontalHeader()->resizeSection(column, width);
}

void DBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    if (!on) clearSelectedRows();
}

// m_numbering holds the wish, m_numbered the dataset actually registered. With no dataset yet,
// only the wish is noted and setDataSource registers later. Testing m_numbered keeps a repeated
// call from counting the same grid twice.
void DBGrid::setRowNumbering(bool on)
{
    m_numbering = on;
    if (on && !m_numbered && dataSet()) {
        m_numbered = dataSet();
        SetRowNumbering(m_numbered, true);
    } else if (!on && m_numbered) {
        SetRowNumbering(m_numbered, false);
        m_numbered = nullptr;
    }
}

void DBGrid::setIndicator(bool on)
{
    m_indicator = on;
    verticalHeader()->setVisible(on);
    if (on) verticalHeader()->setFixedWidth(20);
}

void DBGrid::setGridReadOnly(bool on)
{
    m_model->setReadOnly(on);
}

void DBGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    viewport()->update();
}

void DBGrid::setCellEditing(bool on)
{
    if (on == m_model->cellEditing()) return;
    // The text typed so far is handed to the model while cell editing is still on.
    if (!on && state() == QAbstractItemView::EditingState)
        if (QWidget *editor = indexWidget(currentIndex())) commitData(editor);
    m_model->setCellEditing(on);
}

void DBGrid::setEditingColumns(QStringList fields)
{
    m_editingColumns = std::move(fields);
    applyEditingSwitch(currentColumnIndex());
}

// Lets cell editing follow the current column: on for the fields in m_editingColumns, off for the
// others. An empty list leaves the switch alone. A column of -1 has an empty field name and
// normally turns editing off.
void DBGrid::applyEditingSwitch(int column)
{
    if (m_editingColumns.isEmpty()) return;
    const bool on = m_editingColumns.contains(fieldNameOf(column), Qt::CaseInsensitive);
    if (on == m_model->cellEditing()) return;
    // The pending edit is posted before the mode changes. If the post is refused, PostWhenEditing
    // has cancelled the edit and the switch goes on.
    PostWhenEditing(dataSet());
    m_model->setCellEditing(on);
}

void DBGrid::setColumnEditMask(int column, const QString &mask)
{
    if (column >= 0 && column < columnDefCount()) columnDef(column).editMask = mask;
}

void DBGrid::setMouseOverRow(int row)
{
    if (row == m_mouseOverRow) return;
    m_mouseOverRow = row;
    viewport()->update();
    Q_EMIT mouseOverRowChanged(row);
}

// Stores the record id with the column instead of the row, and only once per cell, so the list
// does not grow with repeated paints.
void DBGrid::markCrossed(int row, int column)
{
    const ds::RecordId id = m_model->recordId(row);
    if (!isCrossed(row, column)) m_crossed.emplace_back(id, column);
}

void DBGrid::unmarkCrossed(int row, int column)
{
    const ds::RecordId id = m_model->recordId(row);
    std::erase(m_crossed, std::make_pair(id, column));
}

bool DBGrid::isCrossed(int row, int column) const
{
    const ds::RecordId id = m_model->recordId(row);
    return std::find(m_crossed.begin(), m_crossed.end(), std::make_pair(id, column)) != m_crossed.end();
}

// Called on each mouse move with the cell under the pointer, or -1 and -1 outside the cells.
void DBGrid::hideInPlaceCombos(int row, int column)
{
    // Combos can be children of the viewport, where placeOver puts them, or stand beside the grid
    // under its parent, so both places are searched, direct children only.
    QList<DBComboBox *> combos = viewport()->findChildren<DBComboBox *>(Qt::FindDirectChildrenOnly);
    if (QWidget *parent = parentWidget())
        combos << parent->findChildren<DBComboBox *>(Qt::FindDirectChildrenOnly);
    for (DBComboBox *combo : combos) {
        if (!combo->isVisible()) continue;
        // The combo that edits the cell under the pointer stays.
        if (auto *inPlace = qobject_cast<InPlaceCombo *>(combo);
            inPlace && inPlace->grid() == this && inPlace->column() == column && row == currentRow())
            continue;
        combo->hide();
    }
}

int DBGrid::currentRow() const
{
    return m_model->currentRow();
}

// When the view has no current cell, as after a reset, this falls back to the last column that had
// the focus, and to -1 if there was none.
int DBGrid::currentColumnIndex() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : (m_lastFocusColumn >= 0 ? m_lastFocusColumn : -1);
}

QString DBGrid::currentFieldName() const
{
    return fieldNameOf(currentColumnIndex());
}

// Goes through setCurrentIndex and so through currentChanged, which means that the dataset moves
// too. A row or column outside the model is ignored.
void DBGrid::setCurrentCell(int row, int column)
{
    const QModelIndex idx = m_model->index(row, column);
    if (!idx.isValid()) return;
    setCurrentIndex(idx);
}

QRect DBGrid::cellRect(int row, int column) const
{
    return visualRect(m_model->index(row, column));
}

// An open cell editor or a placed widget holds the focus itself; as a descendant of the grid it
// still counts, so the current cell keeps its focused colours.
bool DBGrid::hasFocusWithin() const
{
    if (hasFocus()) return true;
    const QWidget *f = QApplication::focusWidget();
    return f && isAncestorOf(f);
}

bool DBGrid::isSelected(ds::RecordId id) const
{
    return id != ds::NoRecord && std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
}

// Returns early when nothing changes, so selectedRowsChanged is sent only for a real change.
void DBGrid::setSelected(ds::RecordId id, bool on)
{
    if (id == ds::NoRecord) return;
    const auto it = std::find(m_selected.begin(), m_selected.end(), id);
    if (on && it == m_selected.end())
        m_selected.push_back(id);
    else if (!on && it != m_selected.end())
        m_selected.erase(it);
    else
        return;
    viewport()->update();
    Q_EMIT selectedRowsChanged();
}

void DBGrid::selectCurrentRow()
{
    if (ds::Dataset *d = dataSet(); d && d->active()) setSelected(d->bookmark(), true);
}

void DBGrid::clearSelectedRows()
{
    if (m_selected.empty()) return;
    m_selected.clear();
    viewport()->update();
    Q_EMIT selectedRowsChanged();
}

// A custom painter replaces the default colouring and the check boxes together, so it has to draw
// check columns itself.
void DBGrid::paintCell(GridCell &cell)
{
    if (m_painter) {
        m_painter(cell);
        return;
    }
    ColoraGriglia(cell);
    if (cell.col && cell.col->kind == GridColumnKind::Check)
        DrawCheckBoxes(cell, CellEnabled(*this, cell.row, cell.column));
}

// Puts a widget over a cell and remembers the record, so that repositionPlaced can move it along.
// The extra width and height are added to the cell's size.
void DBGrid::placeOver(QWidget *widget, int row, int column, int extraWidth, int extraHeight)
{
    if (!widget) return;
    if (widget->parentWidget() != viewport()) {
        // setParent hides a widget, so its visibility is read before and restored after.
        const bool visible = widget->isVisible();
        widget->setParent(viewport());
        widget->setVisible(visible);
    }
    // Removing the widget's former entry leaves one position per widget; entries whose widget is
    // gone are cleared on the same pass.
    std::erase_if(m_placed, [widget](const Placed &p) { return p.widget == widget || !p.widget; });
    m_placed.push_back({widget, m_model->recordId(row), row, column, extraWidth, extraHeight});
    widget->setGeometry(cellRect(row, column).adjusted(0, 0, extraWidth, extraHeight));
    widget->raise();
}

void DBGrid::repositionPlaced()
{
    std::erase_if(m_placed, [](const Placed &p) { return !p.widget; });
    for (Placed &p : m_placed) {
        // The record's present row is looked up by id; an entry placed without a record stays on
        // its fixed row. A record that is no longer found leaves its widget where it is.
        const int row = p.id != ds::NoRecord ? m_model->rowOf(p.id) : p.row;
        if (row < 0) continue;
        p.row = row;
        const QRect r = cellRect(row, p.column).adjusted(0, 0, p.extraWidth, p.extraHeight);
        // A widget whose cell has left the viewport is hidden. When the cell comes back, only the
        // geometry is set here; showing the widget again is up to other code.
        if (!r.isValid() || !viewport()->rect().intersects(r)) {
            if (p.widget->isVisible()) p.widget->hide();
            continue;
        }
        p.widget->setGeometry(r);
    }
}

void DBGrid::refreshGrid()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Left empty to switch off Qt's search by typed letters, which would move the current cell, and
// with it the dataset, to a matching row.
void DBGrid::keyboardSearch(const QString &search)
{
    (void)search;
}

// Brings the view to the dataset's record in the same column, or the last focused one if there is
// no current cell. The raised m_syncDepth makes currentChanged return before it would move the
// dataset again.
void DBGrid::onModelCurrentRow(int row)
{
    ++m_syncDepth;
    const int col = currentIndex().isValid() ? currentIndex().column() : std::max(0, m_lastFocusColumn);
    if (row >= 0 && col < columnDefCount())
        selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
    else if (row < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --m_syncDepth;
    viewport()->update();
    if (m_indicator) verticalHeader()->viewport()->update();
    // The check is put off because it can post and send signals, which should not happen inside
    // the model's own notification.
    scheduleFocusCheck();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
    // With the depth above 0 the move came from the model or from a reset, so the dataset is left
    // alone.
    if (m_syncDepth > 0 || !current.isValid()) {
        scheduleFocusCheck();
        return;
    }
    if (current.row() != m_model->currentRow()) {
        ++m_syncDepth;
        m_model->moveTo(current.row());
        --m_syncDepth;
        // The dataset may stay where it was, for instance when a pending edit is refused. Going
        // from row 3 to row 5 then ends with r at 3, and the view is taken back to row 3 in the
        // clicked column. The view's row is read afresh, since moveTo may already have changed it
        // through onModelCurrentRow.
        const int r = m_model->currentRow();
        if (r >= 0 && r != currentIndex().row()) {
            ++m_syncDepth;
            selectionModel()->setCurrentIndex(m_model->index(r, current.column()),
                                              QItemSelectionModel::NoUpdate);
            --m_syncDepth;
        }
    }
    checkFocusCell();
}

// Several requests before the next turn of the event loop lead to one check. With the grid as
// context object, the timer does nothing once the grid is destroyed.
void DBGrid::scheduleFocusCheck()
{
    if (m_focusCheckPending) return;
    m_focusCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        m_focusCheckPending = false;
        checkFocusCell();
    });
}

void DBGrid::checkFocusCell()
{
    const QModelIndex cur = currentIndex();
    const int row = cur.isValid() ? cur.row() : -1;
    const int col = cur.isValid() ? cur.column() : -1;
    // The id is compared as well as the position: after a deletion another record can stand in the
    // same row, and that counts as a new cell.
    const ds::RecordId id = m_model->recordId(row);
    if (row == m_lastFocusRow && col == m_lastFocusColumn && id == m_lastFocusId) return;
    m_lastFocusRow = row;
    // The last real column is kept when there is no current cell, so that onModelCurrentRow can
    // return to it. All three values are set before the calls below, which may lead back here.
    m_lastFocusColumn = col >= 0 ? col : m_lastFocusColumn;
    m_lastFocusId = id;
    applyEditingSwitch(col);
    Q_EMIT currentCellChanged(row, col);
}

// Arrives without a pressed button because the constructor turns on mouse tracking.
void DBGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    setMouseOverRow(idx.isValid() ? idx.row() : -1);
    if (idx.isValid()) {
        const GridColumn &c = columnDef(idx.column());
        const bool refused = gridReadOnly() || c.readOnly || isCrossed(idx.row(), idx.column());
        viewport()->setCursor(refused ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
    hideInPlaceCombos(idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : -1);
    QTableView::mouseMoveEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton)
        Q_EMIT rightPressed(idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : -1);
    // The selection is worked out before the base class handles the press, because that moves the
    // current row, and a Shift range starts from the old one. From current row 2, Shift and a
    // click on row 5 select rows 2 to 5 on top of those already selected.
    if (m_multiSelect && idx.isValid() && event->button() == Qt::LeftButton) {
        const ds::RecordId id = m_model->recordId(idx.row());
        const Qt::KeyboardModifiers mods = event->modifiers();
        if ((mods & Qt::ControlModifier) || (m_toggleSelect && !(mods & Qt::ShiftModifier))) {
            setSelected(id, !isSelected(id));
        } else if ((mods & Qt::ShiftModifier) && m_model->currentRow() >= 0) {
            const int from = std::min(m_model->currentRow(), idx.row());
            const int to = std::max(m_model->currentRow(), idx.row());
            for (int r = from; r <= to; ++r)
                setSelected(m_model->recordId(r), true);
        } else {
            // Cleared directly and not through clearSelectedRows, so that a plain click sends one
            // signal, from setSelected, instead of two.
            m_selected.clear();
            setSelected(id, true);
            viewport()->update();
        }
    }
    QTableView::mousePressEvent(event);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    ds::Dataset *d = dataSet();
    const bool nav = isNavigationKey(event);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool editable = d && d->active() && !gridReadOnly() && m_allowInsert;
    // These keys act on the dataset only while no cell editor is open; in an editor they belong to
    // the text.
    if (d && d->active() && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Escape &&
            (d->state() == ds::DatasetState::Insert || d->state() == ds::DatasetState::Edit)) {
            d->cancel();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && editable) {
            try {
                d->insert();
            } catch (const ds::DatasetError &) {
            }
            event->accept();
            return;
        }
        // Down on the last row starts a new record, but only from the Browse state, so a record
        // still being entered is not followed by another one. With no rows, a current row of -1
        // also equals rowCount() - 1, so Down can start the first record.
        if (event->key() == Qt::Key_Down && !shift && editable && d->state() == ds::DatasetState::Browse &&
            m_model->currentRow() == m_model->rowCount() - 1) {
            if (m_multiSelect) clearSelectedRows();
            try {
                d->append();
            } catch (const ds::DatasetError &) {
            }
            event->accept();
            return;
        }
    }
    if (m_multiSelect && m_toggleSelect && event->key() == Qt::Key_Space &&
        event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
        if (d && d->active()) setSelected(d->bookmark(), !isSelected(d->bookmark()));
        event->accept();
        return;
    }
    // With m_toggleSelect on, plain navigation leaves the selection as it is. Otherwise it clears
    // it, and with Shift the row being left is selected here and the row reached after the base
    // call: Shift+Down from row 4 selects 4 and 5.
    if (m_multiSelect && nav && !(m_toggleSelect && !shift)) {
        if (shift)
            selectCurrentRow();
        else
            clearSelectedRows();
    }
    QTableView::keyPressEvent(event);
    if (m_multiSelect && nav && shift) selectCurrentRow();
}

// The base class scrolls first, because cellRect gives the new positions only after that.
void DBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    repositionPlaced();
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Spreading the columns moves the cells, so it comes before the placed widgets are set.
    if (m_autoSpread) FixDBGridColumnsWidth(this);
    repositionPlaced();
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (m_autoSpread) FixDBGridColumnsWidth(this);
}

// The delegate colours the current cell by hasFocusWithin, so gaining or losing the focus needs a
// repaint.
void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}
