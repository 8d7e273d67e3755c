// The pages that are not built yet, as far as the main window already knows them: their sub-sheets,
// the component names the catalogue window's adaptation reaches on them, their splitters and what the
// window does for them on a sub-page change. Each is one entry of the list of pages; a page that
// lands puts its own entry in the list in place of its pending one and takes its lines from here into
// its own code (its sub-sheets, `installationOpened`, `subPageChanged`, its splitters).
//
// The adaptation and the sub-page hooks look their controls up by name below the page root and skip
// a name that is not there yet.
#pragma once

#include "ui/pages/page.h"

#include <QObject>

#include <functional>
#include <vector>

class TForm6;

class PendingPage : public QObject, public MainWindowPage
{
    Q_OBJECT
  public:
    PendingPage(PageHost &host, QString name, const std::vector<Adaptation> *opened,
                std::function<void(PageHost &, QTabWidget *, int)> subPage);

    void installationOpened() override;
    void subPageChanged(QTabWidget *pageControl, int index) override;

  private:
    PageHost &m_host;
    const std::vector<Adaptation> *m_opened;
    std::function<void(PageHost &, QTabWidget *, int)> m_subPage;
};

// The entries of the pages not built yet (their order is the order of the list of pages).
// What an opened installation does on the pending pages: phones.
const std::vector<std::vector<Adaptation>> &PendingAdaptations();

// Splitters of pages not built yet: each, while it is dragged, spreads the columns of its grids
// (looked up by name below `root`). Splitters bound before are left alone; gives the number bound now.
int ConnectPendingSplitterRefits(QWidget &root);
// The splitter names of that table and the grids each one spreads.
struct PendingSplitter
{
    const char *splitter;
    std::vector<const char *> grids;
};
const std::vector<PendingSplitter> &PendingSplitterRefits();
