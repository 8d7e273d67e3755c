// The page interface: the list of pages, the main window calling the current page (shown, sub-page
// change, installation opened, add and remove links), typed access to the built pages, and the shared
// page fixture building a page as the main window does.
#include "store/capacities.h"
#include "store/datamodule.h"
#include "ui/grid/grid.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/page.h"
#include "ui/pages/parameters/parameterpages.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/support/pagefixture.h"

#include "platform/ui/scripteddialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QSet>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// A page that records what the window asks of it.
class RecordingPage : public QObject, public MainWindowPage
{
  public:
    // The host's page root becomes the QObject parent and deletes the page with it, so the test
    // holds a plain pointer and never frees it.
    explicit RecordingPage(PageHost &host) : QObject(host.pageRoot()), host(host) {}
    void shown(int pageIndex) override { calls << QStringLiteral("shown %1").arg(pageIndex); }
    void subPageChanged(QTabWidget *pageControl, int index) override
    {
        // Gives entries such as "sub PageControl_Test 1", so the test sees which control moved as
        // well as the new index.
        calls << QStringLiteral("sub %1 %2").arg(pageControl->objectName()).arg(index);
    }
    void installationOpened() override { calls << QStringLiteral("opened"); }
    void addLinks() override
    {
        calls << QStringLiteral("add");
        // Leaves a trace outside the page: the test finds Action2 disabled afterwards, which
        // proves that the host passes the call on to the window.
        host.setAddLinksEnabled(false);
    }
    void removeLinks() override { calls << QStringLiteral("remove"); }
    PageHost &host;
    QStringList calls;
};

} // namespace

TEST(PageList, EveryPageIndexHasAtMostOneOwnerAndEveryNameIsUnique)
{
    // Both sets live across the whole list, so a clash between two different entries is found as
    // well as one inside an entry.
    QSet<int> owned;
    QSet<QString> names;
    for (const PageEntry &entry : MainWindowPages()) {
        EXPECT_FALSE(entry.name.isEmpty());
        EXPECT_FALSE(names.contains(entry.name)) << entry.name.toStdString();
        names.insert(entry.name);
        for (int page : entry.pages) {
            EXPECT_TRUE(page >= 0 && page < TForm6::kPageCount) << entry.name.toStdString();
            EXPECT_FALSE(owned.contains(page)) << "page " << page << " claimed twice";
            owned.insert(page);
        }
        for (const SubSheets &s : entry.subSheets) {
            // Checked against the entry's own pages: sub-sheets for tab 2 are refused if the entry
            // does not list 2.
            EXPECT_TRUE(entry.pages.contains(s.page))
                << "a page places sub-sheets only on its own tab sheets";
            // The page control's name joins its sheets, and they share one set with the page
            // names. A sheet therefore cannot repeat the name of a page, of a control or of
            // another sheet.
            const QStringList sheetNames = QStringList(s.sheets) << s.pageControl;
            for (const QString &sheet : sheetNames) {
                EXPECT_FALSE(names.contains(sheet)) << sheet.toStdString();
                names.insert(sheet);
            }
        }
    }
    EXPECT_EQ(TabSheetNames().size(), TForm6::kPageCount);
}

// Runs the real window on a list of two entries, the recording page and the zones page, so a call
// that reaches the wrong page shows up.
class PageInterfaceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        PageEntry entry;
        entry.name = QStringLiteral("recording");
        // One entry with two tabs: make is expected to give a single page that answers for both 2
        // and 6.
        entry.pages = {2, 6};
        entry.subSheets = {
            {2, QStringLiteral("PageControl_Test"), {QStringLiteral("Sheet_A"), QStringLiteral("Sheet_B")}}};
        // Keeps the pointer as the window builds the page, since the window itself only hands it
        // out as a MainWindowPage.
        entry.make = [this](PageHost &host) -> MainWindowPage * {
            return recording = new RecordingPage(host);
        };
        list.push_back(entry);
        list.push_back(ZonesPage::Entry());
        // The panel model is in the data module before the window is built on it.
        dm.AddDataSet(PanelModelLT560);
        TForm6::Env env;
        // The window gets the addresses of dm and list, so both must outlive the form.
        env.dm = &dm;
        env.pages = &list;
        // Does nothing, so a request to end the process cannot stop the test run.
        env.endProcess = [](int) {};
        form = std::make_unique<TForm6>(env);
    }
    // Destroys the window while the data module, the page list and the scripted dialogs still
    // exist. The recording pointer must not be used after this.
    void TearDown() override { form.reset(); }

    std::vector<PageEntry> list;
    TDM dm;
    platform::ScriptedDialogs dialogs;
    // Members are built in the order declared, so this must stay below dialogs, which it refers
    // to.
    platform::DialogsOverride useDialogs{dialogs};
    std::unique_ptr<TForm6> form;
    RecordingPage *recording = nullptr;
};

TEST_F(PageInterfaceTest, TheWindowCallsThePageOfTheCurrentTabSheet)
{
    ASSERT_NE(recording, nullptr);
    // The same object for both tabs; tab 3 has no owner in the list and gives null.
    EXPECT_EQ(form->PageAt(2), recording);
    EXPECT_EQ(form->PageAt(6), recording);
    EXPECT_EQ(form->PageAt(3), nullptr);
    EXPECT_EQ(form->Page<ZonesPage>(), form->PageAt(1)) << "typed access to a built page";
    EXPECT_EQ(form->Page<ParameterPages>(), nullptr) << "not in this list";

    // The page's sub-sheets sit on its tab sheet and tell the page when the installer moves.
    QTabWidget *tabs = form->NestedPageControl(QStringLiteral("PageControl_Test"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(form->TabSheet(2)->isAncestorOf(tabs));
    EXPECT_TRUE(TabHighlighted(tabs, 0));
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(TabHighlighted(tabs, 1));
    EXPECT_FALSE(TabHighlighted(tabs, 0));

    form->PageControl()->setCurrentIndex(6);
    form->PageControl()->setCurrentIndex(1); // the zones page: nothing recorded
    form->InstallationOpened();
    // Moving to sub-sheet 1 gives the first entry and tab 6 the second. "opened" arrives although
    // the zones page is current by then, so an opened installation is not limited to the page on
    // view.
    EXPECT_EQ(recording->calls, (QStringList{"sub PageControl_Test 1", "shown 6", "opened"}));

    // Action2 and Action3 go to the current page only.
    recording->calls.clear();
    // QAction::trigger does nothing on a disabled action. Without these lines the empty list below
    // would prove nothing about which page is current.
    form->Action(QStringLiteral("Action2"))->setEnabled(true);
    form->Action(QStringLiteral("Action3"))->setEnabled(true);
    form->Action(QStringLiteral("Action2"))->trigger();
    EXPECT_TRUE(recording->calls.isEmpty()) << "page 1 is current";
    form->PageControl()->setCurrentIndex(2);
    // The switch turned them off (the page shown sets them); this page leaves that to the test.
    EXPECT_FALSE(form->Action(QStringLiteral("Action2"))->isEnabled());
    form->Action(QStringLiteral("Action2"))->setEnabled(true);
    form->Action(QStringLiteral("Action3"))->setEnabled(true);
    form->Action(QStringLiteral("Action2"))->trigger();
    form->Action(QStringLiteral("Action3"))->trigger();
    EXPECT_EQ(recording->calls, (QStringList{"shown 2", "add", "remove"}));
    // addLinks turned Action2 off. Action3 was still enabled, so "remove" could follow "add".
    EXPECT_FALSE(form->Action(QStringLiteral("Action2"))->isEnabled()) << "through the host";
}

TEST_F(PageInterfaceTest, AnOpenedInstallationReachesTheZonesPage)
{
    auto *zones = form->Page<ZonesPage>();
    ASSERT_NE(zones, nullptr);
    // isHidden asks for the widget's own flag and so works without the window on screen, where
    // isVisible would be false anyway.
    EXPECT_TRUE(zones->wiringGroup()->isHidden());
    form->InstallationOpened();
    EXPECT_FALSE(zones->wiringGroup()->isHidden());
    EXPECT_FALSE(zones->functionsGrid()->isColumnHidden(11));
}

// Adds nothing to the shared fixture; it only gives its tests a suite name of their own.
class PageFixtureTest : public PageFixture
{
};

TEST_F(PageFixtureTest, BuildsAPageAsTheMainWindowDoes)
{
    auto *zones = Build<ZonesPage>(ZonesPage::Entry());
    ASSERT_NE(zones, nullptr);
    QWidget *functions = host->sheet(QStringLiteral("TabSheet_Ingressi_Funzione"));
    ASSERT_NE(functions, nullptr);
    EXPECT_TRUE(functions->isAncestorOf(zones->functionsGrid())) << "the page fills the host's sub-sheet";
    // A second page is built on the same host, beside the zones page.
    auto *params = Build<ParameterPages>(ParameterPages::Entry());
    ASSERT_NE(params, nullptr);
    // Hidden by hand first, so the check below passes only if installationOpened shows the tab
    // again.
    host->setPageVisible(14, false);
    params->installationOpened();
    EXPECT_TRUE(host->pageControl()->isTabVisible(14)) << "the PSTN page is shown through the host";

    ShowPage(1);
    host->subSheets(QStringLiteral("PageControl_Ingressi"))->setCurrentIndex(2);
    zones->installationOpened();
    EXPECT_FALSE(Screenshot(QStringLiteral("pagefixture_zonas")).isEmpty());
}
