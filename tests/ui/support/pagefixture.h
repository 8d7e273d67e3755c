// The shared fixture of the page tests: a data module with one LT560 installation (factory defaults in
// a temporary folder), a page host that holds the main window's tab sheets and every page's
// sub-sheets, the panel emulator with the whole link on its pseudo-terminal, and one screenshot helper.
//
//   class OutputsPageTest : public PageFixture {};
//   TEST_F(OutputsPageTest, ...) {
//       auto *page = Build<OutputsPage>(OutputsPage::Entry());   // built as the main window builds it
//       ShowPage(2);                                              // the page control on page 2
//       lnk::outputs::RegisterOutputSections(link.Registry(), dm); UseSerial();
//       ASSERT_EQ(link.codec().LogIn(13, 0, false), lnk::TError::LOGINADMIN);
//       EXPECT_FALSE(Screenshot("outputs_funcion").isEmpty());
//   }
#pragma once

#include "emulator/linkfixture.h"
#include "store/factorydefaults.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/page.h"
#include "ui/support/screenshot.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

// A page host over a plain window: the 19 tab sheets and the sub-sheets of every entry of the list
// of pages, a combo dispatch as the main window has it, and the link commands' states recorded.
class TestPageHost : public PageHost
{
  public:
    explicit TestPageHost(TDM *dm) : m_dm(dm)
    {
        m_window.setObjectName(QStringLiteral("Form6"));
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(2, 2, 2, 2);
        m_pages = new QTabWidget(&m_window);
        m_pages->setObjectName(QStringLiteral("PageControl"));
        layout->addWidget(m_pages);
        AddTabSheets(m_pages);
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->setTabText(i, m_pages->widget(i)->objectName());
        for (const PageEntry &entry : MainWindowPages())
            for (const SubSheets &spec : entry.subSheets)
                if (QTabWidget *tabs = AddSubSheets(m_pages, spec))
                    for (int i = 0; i < tabs->count(); ++i)
                        tabs->setTabText(i, tabs->widget(i)->objectName());
        m_dispatch.setRoot(&m_window);
        if (dm) m_dispatch.setVocabulary(&dm->CDSet_Messaggi);
        m_window.resize(1078, 640);
    }

    QWidget &window() { return m_window; }
    QTabWidget *pageControl() const { return m_pages; }
    bool addLinksEnabled = false;
    bool removeLinksEnabled = false;

    TDM *dataModule() const override { return m_dm; }
    QWidget *pageRoot() const override { return m_pages; }
    QWidget *tabSheet(int pageIndex) const override { return m_pages->widget(pageIndex); }
    QWidget *sheet(const QString &name) const override { return m_pages->findChild<QWidget *>(name); }
    QTabWidget *subSheets(const QString &name) const override
    {
        return m_pages->findChild<QTabWidget *>(name);
    }
    ComboChangeDispatch &comboDispatch() const override { return m_dispatch; }
    int currentPage() const override { return m_pages->currentIndex(); }
    void setPageVisible(int pageIndex, bool visible) override { m_pages->setTabVisible(pageIndex, visible); }
    void setAddLinksEnabled(bool enabled) override { addLinksEnabled = enabled; }
    void setRemoveLinksEnabled(bool enabled) override { removeLinksEnabled = enabled; }
    bool linkBusy() const override { return busy; }
    bool busy = false; // what linkBusy answers

  private:
    TDM *m_dm;
    QWidget m_window;
    QTabWidget *m_pages = nullptr;
    mutable ComboChangeDispatch m_dispatch;
};

class PageFixture : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<FactoryDefaults>(m_dir.path());
        dm.setFactoryDefaults(m_defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        host = std::make_unique<TestPageHost>(&dm);
    }

    void TearDown() override { host.reset(); }

    // Builds a page from its entry as the main window does (then the main window's texts), then shows
    // the host window.
    template <class P> P *Build(const PageEntry &entry)
    {
        MainWindowPage *page = entry.make ? entry.make(*host) : nullptr;
        SetMainWindowTexts(&host->window());
        auto *typed = dynamic_cast<P *>(page);
        EXPECT_NE(typed, nullptr) << entry.name.toStdString();
        host->window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
        return typed;
    }

    // Makes a page current and lets the events run.
    void ShowPage(int pageIndex)
    {
        host->pageControl()->setCurrentIndex(pageIndex);
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // A picture of the host window as <build>/screenshots/<name>.png; the path, empty on failure.
    QString Screenshot(const QString &name)
    {
        Settle();
        return SaveWidgetScreenshot(host->window(), name);
    }

    std::unique_ptr<TestPageHost> host;

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<FactoryDefaults> m_defaults;
};
