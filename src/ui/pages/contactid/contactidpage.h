// Page 10 "CONTACT ID": how the panel reports to the receiving centre.
//
//   PARÁMETROS LINEA TELEFONICA (TabSheet33)  the eight receiver numbers `DBGrid30` (`CDSet_ContactID`),
//                                             then the call parameters (ContactIdEditors)
//   EVENTOS CID (TabSheet_FPT_Eventi)         the Contact ID events `DBGrid31` (`CDSet_ContactID_Eventi`):
//                                             the code of each event and whether it goes to receiver 1
//   CODIGO 4+2 (TabSheet_FPT_4piu2)           the 4+2 codes of the users `DBGrid39`, the zones `DBGrid2`
//                                             and the system events `DBGrid40`, side by side
//   PARAMETROS DE RED (TabSheet_FPT_Rete)     the network receivers (ReportingEditors, pages/network)
//   PARAMETROS DEL SISTEMA (TabSheet_FPT_Sistema)  the account codes (ContactIdEditors)
//
// Receivers: label, prefixes and number are typed in place (the editing switch); the number and the
// prefixes take only what the panel keeps (digits, and "+" in the number). Only the odd
// receivers (1, 3, 5, 7) have a protocol of their own: the protocol cell of the even ones is crossed
// and offers no combo. One receiver is edited at a time.
//
// Contact ID events: the panel has no events 1, 5, 22, 23 and 24. Their cells are drawn unavailable
// ("INDISPONIBL") and refuse the code combo, the receiver check, typing and every multi-row change,
// all by one rule (`EventAvailable`). A code (100..999) or a receiver check goes to every selected row.
//
// 4+2 codes: two hexadecimal digits per code, chosen in the combo of the grid ("00".."FF"); a choice
// goes to every selected row of that grid. The zone grid shows each zone by its message words. Only
// the combo of the clicked grid and column shows.
//
// The in-place combos write only when the installer chooses an item: opening one and leaving it
// without a choice keeps the cell as it was.
#pragma once

#include "ui/pages/page.h"

#include <QWidget>

namespace ds {
class DataSource;
}

class ContactIdEditors;
class DBGrid;
class GridRow;
class InPlaceCombo;
class TDM;
struct GridCell;

class ContactIdPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    ContactIdPage(TDM &dm, PageHost &host);
    ~ContactIdPage() override;

    static PageEntry Entry();
    void installationOpened() override;
    void subPageChanged(QTabWidget *pageControl, int index) override;

    // Whether receiver `recNo` (from 1) has a protocol of its own: the odd ones.
    static bool HasProtocol(int recNo);
    static bool HasProtocol(const GridRow &row);
    // Whether the panel has the Contact ID event of a row (record number, from 1).
    static bool EventAvailable(int recNo);
    static bool EventAvailable(const GridRow &row);

    DBGrid *receiversGrid() const { return m_receivers; }
    DBGrid *eventsGrid() const { return m_events; }
    DBGrid *userCodesGrid() const { return m_userCodes; }
    DBGrid *zoneCodesGrid() const { return m_zoneCodes; }
    DBGrid *eventCodesGrid() const { return m_eventCodes; }
    InPlaceCombo *protocolCombo() const { return m_protocolCombo; }
    InPlaceCombo *eventCodeCombo() const { return m_eventCodeCombo; }
    InPlaceCombo *userCodeCombo() const { return m_userCodeCombo; }
    InPlaceCombo *zoneCodeCombo() const { return m_zoneCodeCombo; }
    InPlaceCombo *fptEventCombo() const { return m_fptEventCombo; }
    ContactIdEditors *editors() const { return m_editors; }

  private:
    void buildReceivers(PageHost &host, QWidget *sheet);
    void buildEvents(PageHost &host, QWidget *sheet);
    void buildCodes(PageHost &host, QWidget *sheet);
    // One of the 4+2 grids: `_ID`, `_Nome`, then its code columns, edited by one combo of its own.
    DBGrid *codesGrid(QWidget *parent, const char *name, ds::DataSource *source, int nameWidth,
                      std::initializer_list<const char *> codeFields, const char *comboName,
                      InPlaceCombo *&combo);
    void paintReceivers(GridCell &cell);
    void paintEvents(GridCell &cell);
    void paintCodes(GridCell &cell);
    // A click in one of the 4+2 grids: the combos of the other two grids hide.
    void codesClicked(DBGrid *grid);

    TDM &m_dm;
    PageHost &m_host;
    DBGrid *m_receivers = nullptr;
    DBGrid *m_events = nullptr;
    DBGrid *m_userCodes = nullptr;
    DBGrid *m_zoneCodes = nullptr;
    DBGrid *m_eventCodes = nullptr;
    InPlaceCombo *m_protocolCombo = nullptr;
    InPlaceCombo *m_eventCodeCombo = nullptr;
    InPlaceCombo *m_userCodeCombo = nullptr;
    InPlaceCombo *m_zoneCodeCombo = nullptr;
    InPlaceCombo *m_fptEventCombo = nullptr;
    ContactIdEditors *m_editors = nullptr;
};
