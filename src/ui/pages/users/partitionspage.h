// Pages 6 "PARTICIONES" and 7 "GRUPOS": the partitions `CDSet_Parziali` with their message word and
// exit time (`DBGrid4`), every zone (`DBGrid5`) and the zones of the current partition (`DBGrid7`,
// `CDSet_Zone`); the groups `CDSet_Group` with their message word (`DBGrid25`), every partition
// (`DBGrid22`) and the partitions of the current group (`DBGrid21`, `CDSet_Partial`).
//
// The add and remove link commands (Action2, Action3) act on the selected rows of the source grid
// (`DBGrid5`, `DBGrid22`) and of the link grid (`DBGrid7`, `DBGrid21`) of the current page.
// `LinkOwnerId` is the `_ID` of the partition or group whose link rows were last selected; moving to
// another partition or group, by a click, a key or from another grid, clears the selections that
// belonged to the previous one, so a remove never acts on links picked for another owner.
//
//   new PartitionsPage(*host.dataModule(), host);   // fills TabSheet7 and TabSheet9
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QObject>

#include <memory>

class ComboChangeDispatch;
class DBGrid;
class InPlaceCombo;
class QGroupBox;
class QSplitter;
class TDM;
struct GridCell;

class PartitionsPage : public QObject, public MainWindowPage
{
    Q_OBJECT
  public:
    // `partitionsSheet` and `groupsSheet` are the tab sheets of pages 6 and 7 (their layouts take the
    // content); `setAddEnabled` / `setRemoveEnabled` switch the link commands.
    PartitionsPage(TDM &dm, QWidget *partitionsSheet, QWidget *groupsSheet, ComboChangeDispatch *dispatch,
                   std::function<void(bool)> setAddEnabled, std::function<void(bool)> setRemoveEnabled,
                   std::function<int()> currentPage);
    ~PartitionsPage() override;

    static PageEntry Entry();
    void shown(int pageIndex) override;
    void addLinks() override;
    void removeLinks() override;

    DBGrid *partitionsGrid() const { return m_partitions; }
    DBGrid *zonesGrid() const { return m_zones; }
    DBGrid *partitionZonesGrid() const { return m_partitionZones; }
    DBGrid *groupsGrid() const { return m_groups; }
    DBGrid *groupSourceGrid() const { return m_groupSource; }
    DBGrid *groupPartitionsGrid() const { return m_groupPartitions; }
    InPlaceCombo *exitTimeCombo() const { return m_exitTimeCombo; }
    InPlaceCombo *partitionMessageCombo() const { return m_partitionMessageCombo; }
    InPlaceCombo *groupMessageCombo() const { return m_groupMessageCombo; }
    int linkOwnerId() const { return m_linkOwnerId; }

    // The zone text of the partitions page: `_Nome` and the four message words, joined by blanks.
    static QString ZoneText(ds::Dataset &zones);

    // ---- Handlers (the in-place combos' life cycle is the grids' option controllers; the source and link
    // grids' handlers run on every change of their selection, so keys act as clicks do)
    void DBGrid4CellClick(int column);
    void DBGrid5CellClick(int column);
    void DBGrid7CellClick(int column);
    void DBGrid25CellClick(int column);
    void DBGrid22CellClick(int column);
    void DBGrid21CellClick(int column);

  private:
    QWidget *buildPartitions();
    QWidget *buildGroups();
    void paintPartitions(GridCell &cell);
    void paintZones(GridCell &cell, bool linkRows);
    void paintGroups(GridCell &cell);
    void paintGroupLinks(GridCell &cell, bool linkRows);
    std::shared_ptr<struct GridOptionEditor> messageOption(int combo);
    // The owner guards, run for every move of the current partition or group.
    void partitionMoved();
    void groupMoved();
    // Action2 / Action3 from the selections of the current page's source and link grids.
    void updateActions();
    int currentId(ds::Dataset &d) const;

    TDM &m_dm;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::function<void(bool)> m_setAddEnabled;
    std::function<void(bool)> m_setRemoveEnabled;
    std::function<int()> m_currentPage;
    int m_linkOwnerId = 0;

    DBGrid *m_partitions = nullptr;
    DBGrid *m_zones = nullptr;
    DBGrid *m_partitionZones = nullptr;
    DBGrid *m_groups = nullptr;
    DBGrid *m_groupSource = nullptr;
    DBGrid *m_groupPartitions = nullptr;
    InPlaceCombo *m_exitTimeCombo = nullptr;
    InPlaceCombo *m_partitionMessageCombo = nullptr;
    InPlaceCombo *m_groupMessageCombo = nullptr;
    std::unique_ptr<ds::Dataset> m_zoneLookup;      // the zones by record number, for DBGrid7
    std::unique_ptr<ds::Dataset> m_partitionLookup; // the partitions by record number, for DBGrid21
    DatasetWatch m_partitionsWatch;
    DatasetWatch m_groupsWatch;
    DatasetWatch m_zonesWatch;
};
