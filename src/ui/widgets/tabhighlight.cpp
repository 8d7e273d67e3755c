/*
 * Marks tabs by text colour and remembers the marks in a dynamic property of the tab widget, so
 * that they can be read back and coloured again later.
 */
#include "ui/widgets/tabhighlight.h"

#include "ui/mainwindow/styles.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVariantList>

namespace {

const char *const kHighlightProperty = "tarnovelleHighlight";

} // namespace

void SetTabHighlighted(QTabWidget *pageControl, int index, bool on)
{
    if (!pageControl || index < 0 || index >= pageControl->count()) return;
    QTabBar *bar = pageControl->tabBar();
    bar->setTabData(index, on);
    // An invalid colour returns the tab to the bar's own text colour.
    bar->setTabTextColor(index, on ? ActiveTabTextColour(pageControl->palette()) : QColor());
    QVariantList marks = pageControl->property(kHighlightProperty).toList();
    // Pages may have been added since the last call; the list must reach `index` before it is
    // written.
    while (marks.size() < pageControl->count())
        marks.push_back(false);
    marks[index] = on;
    pageControl->setProperty(kHighlightProperty, marks);
}

bool TabHighlighted(const QTabWidget *pageControl, int index)
{
    if (!pageControl) return false;
    const QVariantList marks = pageControl->property(kHighlightProperty).toList();
    return index >= 0 && index < marks.size() && marks.at(index).toBool();
}

void RefreshTabHighlights(QWidget *root)
{
    // Only tab widgets below `root` are visited, not `root` itself. Setting the mark again takes
    // the colour from the current palette.
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (TabHighlighted(tabs, i)) SetTabHighlighted(tabs, i, true);
}

void HighlightOnly(QTabWidget *pageControl, int index)
{
    if (!pageControl) return;
    // An index outside the pages, such as -1, clears every tab.
    for (int i = 0; i < pageControl->count(); ++i)
        SetTabHighlighted(pageControl, i, i == index);
}
