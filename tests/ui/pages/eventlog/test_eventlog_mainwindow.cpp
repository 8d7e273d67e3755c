// The EVENTOS page in the main window with the real link over the panel emulator: "Acualizar
// Eventos" (Action13) reads the panel's memory into the grid, and a click on an event with
// "Activar/Seleccion" checked shows its object's page.
#include "emulator/eventlogimage.h"
#include "emulator/linkfixture.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "platform/ui/scripteddialogs.h"
#include "store/factorydefaults.h"
#include "ui/grid/grid.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/eventlog/eventlogpage.h"
#include "ui/support/shell_fixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Joins a real main window to the link and the panel emulator, so that an action in the window
// runs a transfer. The window borrows the data module and the link, which fixes the order of
// building and of taking down.
class EventLogMainWindowTest : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        defaults = std::make_unique<FactoryDefaults>(temp.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        lnk::RegisterSections(link.Registry(), dm);
        // Comes after RegisterSections, because the emulator is configured from the registry that
        // call fills.
        panel.ConfigureFrom(link.Registry());
        UseSerial();
        TForm6::Env env;
        env.dm = &dm;
        env.directory = temp.path();
        env.link = &windowLink;
        // An empty function, so that nothing the window does can end the test process.
        env.endProcess = [](int) {};
        form = std::make_unique<TForm6>(env);
        link.SetView(form.get());
    }
    void TearDown() override
    {
        // The timer is stopped and the view detached before the window goes; the link would
        // otherwise keep a pointer to a destroyed form.
        link.StopRunnerTimer();
        link.SetView(nullptr);
        form.reset();
    }

    QTemporaryDir temp;
    std::unique_ptr<FactoryDefaults> defaults;
    platform::ScriptedDialogs dialogs;
    // Declared after the dialogs it refers to, and therefore destroyed before them. For the same
    // reason the form comes last, after the link it borrows.
    platform::DialogsOverride useDialogs{dialogs};
    ComSetLink windowLink{link};
    std::unique_ptr<TForm6> form;
};

} // namespace

TEST_F(EventLogMainWindowTest, Action13ReadsTheLogIntoThePageAndAClickJumps)
{
    dm.CDSet_Ingressi.setRecNo(4);
    dm.CDSet_Ingressi.edit();
    dm.CDSet_Ingressi.fieldByName("_Nome").setString("Ventana");
    dm.CDSet_Ingressi.post();
    // Back to the first zone, so that standing on record 4 at the end can only come from the jump.
    dm.CDSet_Ingressi.first();
    emu::ServeEventLog(panel, {{3, 4, 10, 0, 14, 3, 24, 0, 0x82}, {1, 0, 11, 0, 14, 3, 24, 0, 0x01}});
    form->show();
    form->PageControl()->setCurrentIndex(EventLogPage::kPage);
    Settle();
    EventLogPage *page = form->Page<EventLogPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form->Action("Action16")->text(), "Activar/Seleccion");

    // The spy is set up before the action is triggered, so an early Finished is recorded. Its
    // first argument is the step the script ended on.
    QSignalSpy finished(&link.Runner(), &lnk::TransferRunner::Finished);
    QAction *read = form->Action("Action13");
    ASSERT_TRUE(read->isEnabled());
    read->trigger();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), lnk::kStepEnd);
    Settle();
    DBGrid *grid = page->grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, grid->columnOfField("_Arg1")).data().toString(), "Ventana (- - - -)");
    EXPECT_EQ(grid->model()->index(0, grid->columnOfField("_Reading1")).data().toString(), "NO LEIDO");

    // With the jump armed, the zone event shows zone 4 on the zones page.
    form->Action("Action16")->trigger();
    // The handler is called directly and works from the current cell. Row 0 is event 3 with
    // argument 4, which leads to zone 4.
    grid->setCurrentCell(0, grid->columnOfField("_Arg1"));
    page->DBGrid1CellClick();
    Settle();
    EXPECT_EQ(form->PageControl()->currentIndex(), 1);
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 4);
}
