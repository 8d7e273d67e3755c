// Page 15 "EVENTOS": the event log of the installation (`CDSet_Log`) as the panel's memory gave it.
// A group box holds the tool bar `ActionToolBar11` (Action11, 12, 16, 13, 22) and the grid
// `DBGrid1`; the grid's pop-up `PopupMenu1` offers "FILTRI" (`FILTRAPER1`, `CANCELLAFILTRO1`), then
// Action16, 13 and 22.
//
//   Action11  filter by the selected cell: its text found literally in that column, or its date
//   Action12  filter and range off, ordered by date again
//   Action16  a click on an event shows its object's page (and row) while checked
//   Action13  reads the log from the panel (the main window runs command 102)
//   Action22  the log as a semicolon-separated file (CSV: UTF-8, CR LF, quoted where needed)
//   Action19  (hidden) the log area on and off
//
// A title click orders the log by that column (SortClientDataSet), ascending then descending.
// The actions are the main window's (PageHost::action); without a host that has them the page
// makes its own.
#pragma once

#include "ui/pages/page.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class DBGrid;
class QAction;
class QMenu;
class QToolBar;
class TDM;
struct GridCell;
namespace ds {
class Dataset;
}

// The CSV text of a dataset's rows in its current order, filter and range: a header of `titles`
// and, per row, the display texts of `fields`; each value followed by ";", CR LF after each line.
// A value holding ";", a quote or a line break is quoted (quotes doubled); one starting with "=",
// "+", "-" or "@" is preceded by "'" so that a spreadsheet takes it as text.
QByteArray EventLogCsv(ds::Dataset &dataset, const QStringList &titles, const QStringList &fields);
// One CSV value as above, without its ";".
QString CsvValue(const QString &text);

class EventLogPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    static constexpr int kPage = 15;
    static PageEntry Entry();

    EventLogPage(PageHost &host, QWidget *parent);

    DBGrid *grid() const { return m_grid; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popup; }
    QAction *action(const QString &name) const;

    // The handlers, callable directly.
    void Action11Execute(); // filter by the selected cell
    void Action12Execute(); // clear the filter
    void Action22Execute(); // CSV export
    void PopupMenu1Popup(); // prepares the pop-up for the selected cell
    void DBGrid1CellClick();
    void DBGrid1TitleClick(int column);
    void SetShowLogs(bool on);
    // The file chosen in the save dialog gets the CSV text; true when written (or cancelled).
    bool ExportTableCvs(ds::Dataset &dataset);

  private:
    void paintCell(GridCell &cell);
    QAction *hostAction(const char *name);

    PageHost &m_host;
    TDM &m_dm;
    DBGrid *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_filters = nullptr;
    QAction *m_filterBy = nullptr;    // FILTRAPER1
    QAction *m_clearFilter = nullptr; // CANCELLAFILTRO1
};
