// Page 9 "EVENTOS DEL SISTEMA": for every system event of `CDSet_Eventi_Sistema` and every phone of
// the phone book, how the dialler tells it (`DBGrid32`, several rows selectable): none, SMS, call, or
// call and SMS, chosen in the in-place combo `DBComboBox38` (a choice goes to every selected row).
//
// The panel has no event 7: its name and phone cells are drawn unavailable ("INDISPONIBL") and
// refuse the combo, typing and every multi-row choice, all by one rule (`Available`). On events 19
// to 23 the panel cannot call: "Call" and "Call + SMS" are drawn bold, red and struck out. The phone
// columns are titled with the names of the phone book's numbers, as they are now.
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QWidget>

class DBGrid;
class GridRow;
class InPlaceCombo;
class TDM;
struct GridCell;

class SystemEventsPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    SystemEventsPage(TDM &dm, PageHost &host);
    ~SystemEventsPage() override;

    static PageEntry Entry();

    DBGrid *eventsGrid() const { return m_grid; }
    InPlaceCombo *notifyCombo() const { return m_combo; }

    // Whether the panel has the event of a row (record number).
    static bool Available(int recNo);
    static bool Available(const GridRow &row);
    // Rows whose calls the panel does not make.
    static bool CallsStruckOut(int recNo) { return recNo >= 19 && recNo <= 23; }

  private:
    void paintEvents(GridCell &cell);

    TDM &m_dm;
    DBGrid *m_grid = nullptr;
    InPlaceCombo *m_combo = nullptr;
    DatasetWatch m_phoneWatch;
};
