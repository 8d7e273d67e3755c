/*
 * Connects the main window with its pages: an adapter hands each page a narrow part of the window,
 * and the window's methods build, find and notify the pages. buildPageContents makes the adapter
 * and then one slot for each list entry, in list order. The lookups and the opening of an
 * installation walk these slots, where a null page means it was not built.
 */
#include "ui/mainwindow/mainwindowpages.h"

#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/mainwindowlink.h"
#include "ui/pages/page.h"

#include <QAction>
#include <QTabWidget>

namespace {

class FormPageHost final : public PageHost
{
  public:
    // Keeps a reference, so the host must not outlive the window.
    explicit FormPageHost(TForm6 &form) : m_form(form) {}

    TDM *dataModule() const override { return m_form.env().dm; }
    QWidget *pageRoot() const override { return m_form.PageControl(); }
    QWidget *tabSheet(int pageIndex) const override { return m_form.TabSheet(pageIndex); }
    QWidget *sheet(const QString &name) const override
    {
        return m_form.PageControl()->findChild<QWidget *>(name);
    }
    QTabWidget *subSheets(const QString &pageControl) const override
    {
        return m_form.PageControl()->findChild<QTabWidget *>(pageControl);
    }
    ComboChangeDispatch &comboDispatch() const override { return m_form.Dispatch(); }
    int currentPage() const override { return m_form.PageControl()->currentIndex(); }
    void setPageVisible(int pageIndex, bool visible) override
    {
        m_form.PageControl()->setTabVisible(pageIndex, visible);
    }
    void setAddLinksEnabled(bool enabled) override
    {
        m_form.Action(QStringLiteral("Action2"))->setEnabled(enabled);
    }
    void setRemoveLinksEnabled(bool enabled) override
    {
        m_form.Action(QStringLiteral("Action3"))->setEnabled(enabled);
    }
    QAction *action(const QString &name) const override { return m_form.Action(name); }
    // Without a link nothing can be under way, so the answer is false.
    bool linkBusy() const override { return m_form.env().link && m_form.env().link->IsBusy(); }

  private:
    TForm6 &m_form;
};

} // namespace

std::unique_ptr<PageHost> MakePageHost(TForm6 &form)
{
    return std::make_unique<FormPageHost>(form);
}

void TForm6::buildPageContents()
{
    // The host has to exist first, because each page is made with a reference to it.
    m_host = MakePageHost(*this);
    for (const PageEntry &entry : pageList()) {
        PageSlot slot;
        // The slot keeps the entry's address, so the list must outlive the window and stay
        // unchanged.
        slot.entry = &entry;
        // Pages need the data module.
        if (m_env.dm && entry.make) slot.page = entry.make(*m_host);
        m_pages.push_back(slot);
    }
}

MainWindowPage *TForm6::PageAt(int pageIndex) const
{
    // One page may answer for several indexes; the first built match in list order wins.
    for (const PageSlot &slot : m_pages)
        if (slot.page && slot.entry->pages.contains(pageIndex)) return slot.page;
    return nullptr;
}

MainWindowPage *TForm6::builtPage(const PageEntry *entry) const
{
    for (const PageSlot &slot : m_pages)
        if (slot.entry == entry) return slot.page;
    return nullptr;
}

void TForm6::InstallationOpened()
{
    for (const PageSlot &slot : m_pages)
        if (slot.page) slot.page->installationOpened();
}

void TForm6::OpenInstallation()
{
    InstallationOpened();
    if (QTabWidget *fpt = NestedPageControl(QStringLiteral("PageControl_FPT"))) {
        // Highlighted by hand because setCurrentIndex signals no change when the tab is already
        // current.
        HighlightOnly(fpt, 0);
        fpt->setCurrentIndex(0);
    }
    HighlightOnly(PageControl(), 0);
    PageControl()->setCurrentIndex(0);
    ShowPanelImage(16);
}

void RefitPageGrids(TForm6 &form)
{
    // The search is recursive and reaches grids on nested sub-pages.
    for (DBGrid *grid : form.findChildren<DBGrid *>()) {
        FixDBGridColumnsWidth(grid);
        grid->viewport()->update();
    }
}
