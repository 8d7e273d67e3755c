// The table model behind every data-aware grid: one row per record of the data source's dataset, in
// the dataset's order (row = RecNo - 1; the record being inserted shows at its place), one column per
// GridColumn. The model reads rows through a clone cursor, so painting never moves the dataset.
//
// Dataset events map to model signals: a reset, a master move, an order/range/filter change or an
// insert rebuilds the model; a changed field repaints the current row; a scroll reports the new
// current row (currentRowChanged), which the grid follows.
#pragma once

#include "dataset/dataset.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

enum class GridColumnKind {
    Text,   // the field's text; edited in place by a line edit unless read-only
    Check,  // Boolean field painted as a check box, toggled by a click
    Option, // option field edited by an in-place combo of the page
};

class GridRow;

struct GridColumn
{
    QString fieldName;
    QString title;
    int width = 64;
    bool readOnly = false;
    GridColumnKind kind = GridColumnKind::Text;
    // A title computed whenever the header is drawn (e.g. the name of the phone of that column).
    std::function<QString()> dynamicTitle;
    // Cells of a Check column that may not be changed (drawn crossed, refuse clicks and multi-row
    // writes). Empty: every cell is enabled.
    std::function<bool(const GridRow &)> cellEnabled;
    // Check columns: a click writes the new value to the selected rows except where this Boolean
    // field is false (MultiSelectChekBox's control field); empty: no control field.
    QString controlField;
    // A code column: masked at rest, shown while edited or while the grid shows codes.
    bool secret = false;
    // Text columns: the rows whose cell may be edited in place; empty: every row.
    std::function<bool(const GridRow &)> rowEditable;
    // Text columns: an edit mask that replaces the field's own while the cell is edited (set at run
    // time, e.g. from a code length); empty: the field's mask.
    QString editMask;
    // Text columns: the characters a key may add while the cell is edited (a regular expression of
    // one character, e.g. "[0-9A-Fa-f]"); empty: any. Such a cell is edited without the field's input
    // mask (the mask's positions still bound its length) and starts without the blanks that pad it.
    QString allowedChars;
    // How the cell's text sits in the cell (the default drawing and the title).
    Qt::Alignment alignment = Qt::AlignLeft;
    // An option column: the in-place combo that edits it (see gridoption.h); null: none.
    std::shared_ptr<struct GridOptionEditor> option;
    // The minimum width of the spreading rule: the design width; 0 keeps the column as it is.
    // -1 until the grid sets it (the first column gets 0).
    int minWidth = -1;
};

// A column over `field` with its title and width; the other settings as declared above.
GridColumn MakeColumn(const QString &field, const QString &title, int width,
                      GridColumnKind kind = GridColumnKind::Text, bool readOnly = false);

class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Roles { RecordIdRole = Qt::UserRole + 1, ValueRole };

    explicit DatasetTableModel(QObject *parent = nullptr);
    ~DatasetTableModel() override;

    void setDataSource(ds::DataSource *source);
    ds::DataSource *dataSource() const { return m_source; }
    ds::Dataset *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int index) { return m_columns.at(size_t(index)); }
    const GridColumn &column(int index) const { return m_columns.at(size_t(index)); }
    void setColumnTitle(int index, const QString &title);
    void refreshTitles();

    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }
    // In-place editing of text cells, apart from the read-only look: off keeps every cell as it is
    // drawn and refuses the cell editor.
    void setCellEditing(bool on) { m_cellEditing = on; }
    bool cellEditing() const { return m_cellEditing; }
    void setShowCodes(bool on);
    bool showCodes() const { return m_showCodes; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    ds::RecordId recordId(int row) const; // NoRecord for the row being inserted or out of range
    int rowOf(ds::RecordId id) const;     // -1 when not shown
    int currentRow() const;               // the dataset's current record, -1 when none
    int pendingRow() const { return m_pending; }
    bool isPending(int row) const { return row >= 0 && row == m_pending; }

    // Stored value / text of a field of a row, without moving the dataset.
    QVariant value(int row, const QString &fieldName) const;
    QString text(int row, const QString &fieldName) const;

    // Moves the dataset to a row (a pending edit is settled first); false when the row is gone.
    bool moveTo(int row);
    // Rebuilds the whole model now.
    void rebuild();

  Q_SIGNALS:
    void currentRowChanged(int row);
    void datasetStateChanged();

  private:
    void subscribe();
    void unsubscribe();
    void onEvent(const ds::DatasetEvent &event);
    void fullReset();
    void softReset();
    void rebuildIds();
    std::vector<ds::RecordId> collectIds(int *pending) const;
    bool snapshotMatches() const;
    void rowChanged(int row);
    // Runs f on a cursor standing on the row (the clone, or the dataset itself for the pending row).
    template <typename F>
    auto withRow(int row, F f, decltype(f(std::declval<ds::Dataset &>())) fallback) const;

    ds::DataSource *m_source = nullptr;
    ds::Dataset *m_subscribed = nullptr;
    int m_token = 0;
    std::vector<GridColumn> m_columns;
    std::vector<ds::RecordId> m_ids;
    int m_pending = -1;
    mutable std::unique_ptr<ds::Dataset> m_clone;
    std::vector<std::unique_ptr<ds::Dataset>> m_retired;
    bool m_readOnly = false;
    bool m_cellEditing = true;
    bool m_showCodes = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Read access to one row of a grid, without moving the dataset.
class GridRow
{
  public:
    GridRow() = default;
    GridRow(const DatasetTableModel *model, int row) : m_model(model), m_row(row) {}

    int row() const { return m_row; }
    int recNo() const { return m_row + 1; }
    ds::RecordId id() const { return m_model ? m_model->recordId(m_row) : ds::NoRecord; }
    bool valid() const { return m_model && m_row >= 0 && m_row < m_model->rowCount(); }

    QVariant value(const QString &fieldName) const
    {
        return m_model ? m_model->value(m_row, fieldName) : QVariant();
    }
    QString text(const QString &fieldName) const
    {
        return m_model ? m_model->text(m_row, fieldName) : QString();
    }
    bool boolean(const QString &fieldName) const { return value(fieldName).toBool(); }
    int integer(const QString &fieldName) const { return value(fieldName).toInt(); }

  private:
    const DatasetTableModel *m_model = nullptr;
    int m_row = -1;
};
