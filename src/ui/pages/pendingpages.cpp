/*
 * Serves pages that are not built yet from data instead of page code. A PendingPage applies its
 * list of adaptations when an installation is opened and hands sub-page changes to the function
 * given at construction. Separately, each splitter in a table has its drag tied to the column
 * widths of its grids.
 */
#include "ui/pages/pendingpages.h"

#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"

#include <QSplitter>
#include <QTabWidget>

namespace {

const char *const kBoundMark = "tarnovelleSplitterRefit";

} // namespace

// The page root becomes the QObject parent and deletes this page. The opened list is kept as a
// pointer, so it must outlive the page.
PendingPage::PendingPage(PageHost &host, QString name, const std::vector<Adaptation> *opened,
                         std::function<void(PageHost &, QTabWidget *, int)> subPage)
    : QObject(host.pageRoot()), m_host(host), m_opened(opened), m_subPage(std::move(subPage))
{
    setObjectName(QStringLiteral("PendingPage_") + name);
}

void PendingPage::installationOpened()
{
    if (m_opened) ApplyAdaptations(m_host.pageRoot(), *m_opened);
}

void PendingPage::subPageChanged(QTabWidget *pageControl, int index)
{
    if (m_subPage) m_subPage(m_host, pageControl, index);
}

const std::vector<std::vector<Adaptation>> &PendingAdaptations()
{
    static const std::vector<std::vector<Adaptation>> lists = [] {
        std::vector<Adaptation> phones = {
            {QStringLiteral("PageControl_telefoni"), Adaptation::ShowSubPage, {1}},
            {QStringLiteral("GroupBox67"), Adaptation::Show},
            {QStringLiteral("DBGrid3"), Adaptation::ShowColumns, {2, 3, 5, 6, 7, 8}},
        };
        return std::vector<std::vector<Adaptation>>{phones};
    }();
    return lists;
}

const std::vector<PendingSplitter> &PendingSplitterRefits()
{
    static const std::vector<PendingSplitter> table = {};
    return table;
}

int ConnectPendingSplitterRefits(QWidget &root)
{
    int bound = 0;
    for (const PendingSplitter &r : PendingSplitterRefits()) {
        QStringList grids;
        for (const char *g : r.grids)
            grids << QString::fromLatin1(g);
        for (QSplitter *splitter : root.findChildren<QSplitter *>(QString::fromLatin1(r.splitter))) {
            // Without the mark, a repeated call would connect the splitter again and refit its
            // grids twice per move.
            if (splitter->property(kBoundMark).toBool()) continue;
            splitter->setProperty(kBoundMark, true);
            QWidget *window = &root;
            // The root is the context object, so the connection ends with it. Grids are looked up
            // at each move, so one created later is still found.
            QObject::connect(splitter, &QSplitter::splitterMoved, window, [window, grids] {
                for (const QString &name : grids)
                    if (auto *grid = window->findChild<DBGrid *>(name)) FixDBGridColumnsWidth(grid);
            });
            ++bound;
        }
    }
    return bound;
}
