#include "ui/widgets/tabhighlight.h"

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
    QColor mark = pageControl->palette().color(QPalette::Highlight);
    mark = pageControl->palette().color(QPalette::Window).lightness() > 128 ? mark.darker(140)
                                                                            : mark.lighter(160);
    bar->setTabTextColor(index, on ? mark : QColor());
    QVariantList marks = pageControl->property(kHighlightProperty).toList();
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

void HighlightOnly(QTabWidget *pageControl, int index)
{
    if (!pageControl) return;
    for (int i = 0; i < pageControl->count(); ++i)
        SetTabHighlighted(pageControl, i, i == index);
}
