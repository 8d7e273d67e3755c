// The tab sheets of the main window and the nested page controls the pages place on them.
#include "ui/pages/page.h"
#include "ui/widgets/tabhighlight.h"

#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The digits in the names do not follow the index: index 12 is TabSheet14 and index 14 is
// TabSheet22. Page entries give indexes while page code looks sheets up by name, so moving a name
// here moves its page.
const QStringList &TabSheetNames()
{
    // In page order: the index is the page's command code.
    static const QStringList names = {
        QStringLiteral("TabSheet4"),  QStringLiteral("TabSheet1"),  QStringLiteral("TabSheet2"),
        QStringLiteral("TabSheet5"),  QStringLiteral("TabSheet3"),  QStringLiteral("TabSheet6"),
        QStringLiteral("TabSheet7"),  QStringLiteral("TabSheet9"),  QStringLiteral("TabSheet10"),
        QStringLiteral("TabSheet11"), QStringLiteral("TabSheet12"), QStringLiteral("TabSheet13"),
        QStringLiteral("TabSheet14"), QStringLiteral("TabSheet8"),  QStringLiteral("TabSheet22"),
        QStringLiteral("TabSheet31"), QStringLiteral("TabSheet27"), QStringLiteral("TabSheet28"),
        QStringLiteral("TabSheet43"),
    };
    return names;
}

QWidget *MakeSheet(const QString &name)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(name);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    return sheet;
}

void AddTabSheets(QTabWidget *pageControl)
{
    for (const QString &name : TabSheetNames())
        pageControl->addTab(MakeSheet(name), QString());
}

QTabWidget *AddSubSheets(QWidget *pageRoot, const SubSheets &spec)
{
    // A page index outside the list, such as the default -1, gives a null name. It must not reach
    // findChild, where a null name matches any widget; the page stays null and so does the result.
    const QString sheetName =
        spec.page >= 0 && spec.page < TabSheetNames().size() ? TabSheetNames().at(spec.page) : QString();
    QWidget *page = sheetName.isEmpty() ? nullptr : pageRoot->findChild<QWidget *>(sheetName);
    if (!page) return nullptr;
    auto *tabs = new QTabWidget(page);
    tabs->setObjectName(spec.pageControl);
    for (const QString &sheet : spec.sheets)
        tabs->addTab(MakeSheet(sheet), QString());
    page->layout()->addWidget(tabs);
    // The first tab added is already current, so setCurrentIndex(0) emits no currentChanged, and
    // the handler is connected further down anyway. The highlight on sub-page 0 is therefore set
    // by hand.
    if (spec.highlightFirst) {
        tabs->setCurrentIndex(0);
        HighlightOnly(tabs, 0);
    }
    // A hidden tab keeps its index, so ShowSubPage can bring it back later under the same number.
    for (int hidden : spec.hiddenAtStart)
        tabs->setTabVisible(hidden, false);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     [tabs](int index) { HighlightOnly(tabs, index); });
    return tabs;
}

QStringList ApplyAdaptations(QWidget *root, const std::vector<Adaptation> &list)
{
    QStringList missing;
    for (const Adaptation &a : list) {
        // A name can match several widgets, and the operation goes to each of them. A name without
        // a match is collected and the rest of the list still runs.
        const QList<QWidget *> found = root->findChildren<QWidget *>(a.name);
        if (found.isEmpty()) missing << a.name;
        for (QWidget *w : found) {
            switch (a.op) {
            case Adaptation::Show:
            case Adaptation::Hide:
                w->setVisible(a.op == Adaptation::Show);
                break;
            case Adaptation::Enable:
            case Adaptation::Disable:
                w->setEnabled(a.op == Adaptation::Enable);
                break;
            case Adaptation::ShowColumns:
                // A widget of another class is left as it is, and its name is not reported as
                // missing, since it was found.
                if (auto *grid = qobject_cast<QTableView *>(w))
                    for (int c : a.args)
                        grid->setColumnHidden(c, false);
                break;
            case Adaptation::ShowSubPage:
                if (auto *tabs = qobject_cast<QTabWidget *>(w);
                    tabs && !a.args.isEmpty() && a.args[0] < tabs->count())
                    tabs->setTabVisible(a.args[0], true);
                break;
            }
        }
    }
    return missing;
}

QTabWidget *PlaceSubPages(QWidget &page, QTabWidget *host, const QString &ownName,
                          std::initializer_list<SubPageContent> places)
{
    if (host) {
        for (const SubPageContent &p : places) {
            // The lookup goes by object name through the host's whole tree. Adding the content to
            // the sheet's layout also makes the sheet its parent.
            if (QWidget *sheet = host->findChild<QWidget *>(QString::fromLatin1(p.sheet))) {
                if (!sheet->layout()) {
                    auto *l = new QVBoxLayout(sheet);
                    l->setContentsMargins(4, 4, 4, 4);
                }
                sheet->layout()->addWidget(p.content);
            } else {
                host->addTab(p.content, QString());
            }
        }
        // The page sits in no layout here, so it would lie over a corner of its parent; hiding it
        // keeps it out of sight while the object lives on.
        page.setFixedSize(0, 0);
        page.hide();
        return host;
    }
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *own = new QTabWidget(&page);
    own->setObjectName(ownName);
    layout->addWidget(own);
    for (const SubPageContent &p : places) {
        QWidget *sheet = MakeSheet(QString::fromLatin1(p.sheet));
        sheet->layout()->addWidget(p.content);
        own->addTab(sheet, QString());
    }
    return own;
}
