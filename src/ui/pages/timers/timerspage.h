// Page 11 "TEMPORIZADORES": the week timers of the panel, four levels deep.
//
//   DBGrid33  the days (`CDSet_Time_Day`), whole-row look
//   DBGrid34  the timers of the day (`CDSet_Time_Timers`): switching time `_Ora` (the only cell edited
//             in place) and the eight exclusion flags `_DataEsclusione1..8`, drawn as a pushed cross
//             when set and inverted by a click; each flag column is titled with the name of its
//             exclusion period
//   DBGrid35  the eight exclusion periods (`CDSet_Time_Esclusione_Data`): name, start and end (DD/MM)
//   DBGrid36/37/38  what the current timer does to each user, partition and output (`_OnOff`),
//             several rows selectable; the in-place combos `DBComboBox_Time_Utenti/_Parziali/_Uscite`
//             offer `EnableStateList` and a choice goes to every selected row (combo dispatch). The name
//             cell of row n shows user n's name, partition n's word or output n's four words.
//   DBComboBox28  the warning time `_Timer_TempoPreavviso` of the installation ("ALERTA TIEMPO").
//
// The nested grids follow their masters (the datasets do that); the page keeps the captions of the
// timers box (the selected days) and of the links box (the focused timer's name).
//
//   new TimersPage(*host.dataModule(), host);   // fills TabSheet13
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QWidget>

#include <functional>
#include <optional>

class DBComboBox;
class DBGrid;
class InPlaceCombo;
class QGroupBox;
class TDM;
struct GridCell;

class TimersPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    TimersPage(TDM &dm, PageHost &host);
    ~TimersPage() override;

    static PageEntry Entry();
    void shown(int pageIndex) override;
    void installationOpened() override;

    // Titles the exclusion columns `_DataEsclusione1` to `_DataEsclusione8` of a timers grid with the
    // names of exclusion periods 1 to 8 (read on a cursor of their own). A column whose period does
    // not exist keeps its title. The page calls it whenever a period changes; the main window texts
    // call it after their table, so that the titles (and the widths taken from them) are the names.
    static void TitleExclusionColumns(DBGrid &timers, ds::Dataset &periods);
    // The title of exclusion column k (1..8) before any period names it.
    static QString DefaultExclusionTitle(int k);

    DBGrid *daysGrid() const { return m_days; }
    DBGrid *timersGrid() const { return m_timers; }
    DBGrid *periodsGrid() const { return m_periods; }
    DBGrid *usersGrid() const { return m_users; }
    DBGrid *partitionsGrid() const { return m_partitions; }
    DBGrid *outputsGrid() const { return m_outputs; }
    InPlaceCombo *usersCombo() const { return m_usersCombo; }
    InPlaceCombo *partitionsCombo() const { return m_partitionsCombo; }
    InPlaceCombo *outputsCombo() const { return m_outputsCombo; }
    DBComboBox *warningTimeCombo() const { return m_warningTime; }
    QGroupBox *timersBox() const { return m_timersBox; }
    QGroupBox *linksBox() const { return m_linksBox; }

    // ---- Handlers
    void DBGridTimerCellClick(int column);
    void DBGrid34CellClick(int column);
    void DBGrid34TitleClick(int column);

  private:
    QWidget *build(PageHost &host);
    DBGrid *linkGrid(const char *name, ds::DataSource *source, const char *comboName, InPlaceCombo *&combo,
                     PageHost &host);
    void paintTimers(GridCell &cell);
    void paintPeriods(GridCell &cell);
    // `source` gives the name cell's text of row n, or nothing when it has no n-th record.
    void paintLinks(GridCell &cell, const std::function<std::optional<QString>(int)> &source);

    TDM &m_dm;
    PageHost *m_host = nullptr;
    DBGrid *m_days = nullptr;
    DBGrid *m_timers = nullptr;
    DBGrid *m_periods = nullptr;
    DBGrid *m_users = nullptr;
    DBGrid *m_partitions = nullptr;
    DBGrid *m_outputs = nullptr;
    InPlaceCombo *m_usersCombo = nullptr;
    InPlaceCombo *m_partitionsCombo = nullptr;
    InPlaceCombo *m_outputsCombo = nullptr;
    DBComboBox *m_warningTime = nullptr;
    QGroupBox *m_timersBox = nullptr;
    QGroupBox *m_linksBox = nullptr;
    DatasetWatch m_periodsWatch;
    DatasetWatch m_usersWatch;
    DatasetWatch m_partitionsWatch;
    DatasetWatch m_outputsWatch;
};
