// The catalogue window and the panel type dialog over a real data module and real catalogue files.
#include "ui/support/shell_fixtures.h"

#include "platform/version.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/catalogue/paneltypedialog.h"
#include "ui/grid/grid.h"
#include "ui/mainwindow/images.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using platform::DialogButton;
using platform::ScriptedDialogs;

// Drives the catalogue window inside the whole program. The accessors ask the program for its
// windows on each call, and the helpers build the usual starting point: one LT560 installation,
// named if the test needs to recognise it.
class CatalogueWindowTest : public ProgramTest
{
  protected:
    TForm_Anagrafica *Cat() { return Program().CatalogueWindow(); }
    TTypeCentral *Type() { return Program().PanelTypeDialog(); }
    TForm6 *Main() { return Program().MainWindow(); }
    TDM &Dm() { return *Program().DataModule(); }
    QPushButton *Button(const char *name)
    {
        return Cat()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // The enabled state of the three buttons as one value, in the order create, delete, OK, so a
    // test can compare them all in a single line.
    struct Buttons
    {
        bool crea, elimina, ok;
        bool operator==(const Buttons &) const = default;
    };
    Buttons States()
    {
        return {Button("Button_Crea")->isEnabled(), Button("Button_Elimina")->isEnabled(),
                Button("Button_Ok")->isEnabled()};
    }

    // "Nuevo" through the panel type dialog with the LT560 chosen.
    void CreateInstallation()
    {
        Button("Button_Crea")->click();
        // A failure here leaves the helper but not the test that called it, so the checks after it
        // still run.
        ASSERT_TRUE(Type()->isVisible());
        Type()->ComboBox1()->setCurrentIndex(1);
        Type()->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        Settle();
    }

    // Changes the current record, so an installation has to exist. The new name is in memory only:
    // the catalogue file keeps the old one until it is saved, and several tests below rely on that
    // difference.
    void SetName(const QString &name)
    {
        ds::Dataset &root = Dm().CDSet_Tarnovelle;
        root.edit();
        root.fieldByName(QStringLiteral("_NomeCliente")).setString(name);
        root.post();
    }
};

TEST_F(CatalogueWindowTest, LayoutTitlesAndMaskedCode)
{
    LoggedIn();
    EXPECT_EQ(Button("Button_Crea")->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(Button("Button_Elimina")->text(), QStringLiteral("Borrar"));
    EXPECT_EQ(Button("Button_Ok")->text(), QStringLiteral("OK"));
    DBGrid *grid = Cat()->DBGrid1();
    // Has to stop the test on a mismatch, because the loop below indexes five columns.
    ASSERT_EQ(grid->columnDefCount(), 5);
    const QStringList titles{"N°", "Telefono Administracion Remota", "Constraseña", "Sistema", "Tipo"};
    const QStringList fields{"_NomeCliente", "_TelTelegestione", "_PswTeleGestione", "_IDCentrale",
                             "_TipoCentrale"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid->columnTitle(c), titles[c]);
        EXPECT_EQ(grid->fieldNameOf(c), fields[c]);
        // The name in column 0 is the one value that can be edited in the grid.
        EXPECT_EQ(grid->columnDef(c).readOnly, c != 0);
    }
    // The code is shown in two places, the grid's column 2 and the edit DBEdit2, and each needs
    // its own masking.
    EXPECT_TRUE(grid->columnDef(2).secret);
    EXPECT_EQ(Cat()->findChild<QLineEdit *>(QStringLiteral("DBEdit2"))->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Cat()->windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList menu;
    // The action names do not follow the order of the texts: Action4 is the export and Action3 the
    // new configuration.
    for (const char *name : {"Action2", "Action4", "Action3"})
        menu << Cat()->findChild<QAction *>(QString::fromLatin1(name))->text();
    EXPECT_EQ(menu, (QStringList{"Import DB", "Export DB", "New Conf."}));
}

// Follows one creation from the click to the main window, with the refused choices on the way. The
// button states before and after show that deleting and opening become possible only once there is
// a record.
TEST_F(CatalogueWindowTest, NewInstallationThroughThePanelTypeDialog)
{
    LoggedIn();
    EXPECT_EQ(States(), (Buttons{true, false, false}));

    Button("Button_Crea")->click();
    EXPECT_TRUE(Type()->isVisible());
    EXPECT_FALSE(Cat()->isEnabled()) << "the catalogue waits for the dialog";
    EXPECT_EQ(Type()->ComboBox1()->count(), 2);
    EXPECT_EQ(Type()->ComboBox1()->itemText(1), QStringLiteral("MODEL LT560"));
    EXPECT_EQ(Type()->ComboBox1()->currentIndex(), -1);

    // OK with nothing or the empty entry chosen refuses.
    for (int index : {-1, 0}) {
        // Cleared on every pass, so that the size of 1 below counts this refusal and not the
        // previous one as well.
        dialogs.shown.clear();
        Type()->ComboBox1()->setCurrentIndex(index);
        Type()->OKBtnClick();
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts().front(), QStringLiteral("Seleccione el tipo de sistema"));
        EXPECT_TRUE(Type()->isVisible());
        EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 0);
    }

    Type()->ComboBox1()->setCurrentIndex(1);
    Type()->OKBtnClick();
    Settle();
    EXPECT_FALSE(Type()->isVisible());
    // Stops here if nothing was created, since the field read next needs a current record.
    ASSERT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_TipoCentrale")).asString(),
              QStringLiteral("MODEL LT560"));
    EXPECT_EQ(Dm().GetSystemType(), PanelModelLT560);
    EXPECT_GT(Dm().CDSet_Ingressi.recordCount(), 0) << "the defaults of the model are there";
    EXPECT_EQ(Type()->ComboBox1()->currentIndex(), -1) << "the choice is cleared";
    EXPECT_TRUE(Cat()->isEnabled());
    EXPECT_EQ(States(), (Buttons{true, true, true}));
    EXPECT_TRUE(Main()->isVisible());
}

// Tries the ways out of the dialog from both starting points. With no installation, Escape goes
// back to the catalogue and the main window stays hidden; with one present, the Cancel button
// brings all three buttons and the main window back.
TEST_F(CatalogueWindowTest, PanelTypeCancelEscapeAndCloseBox)
{
    LoggedIn();
    Button("Button_Crea")->click();
    Type()->ComboBox1()->setCurrentIndex(1);
    // The close box must leave the dialog open, and the Escape key sent next needs it still open
    // to prove anything.
    Type()->close();
    EXPECT_TRUE(Type()->isVisible()) << "the close box does nothing";

    QTest::keyClick(Type(), Qt::Key_Escape);
    EXPECT_FALSE(Type()->isVisible());
    EXPECT_EQ(Type()->ComboBox1()->currentIndex(), -1);
    EXPECT_TRUE(Cat()->isEnabled());
    EXPECT_EQ(States(), (Buttons{true, false, false})) << "an empty catalogue leaves only Nuevo";
    EXPECT_FALSE(Main()->isVisible());
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 0);

    // Now there is something to return to, so cancelling a second creation must leave the one
    // record and the main window as they were.
    CreateInstallation();
    Button("Button_Crea")->click();
    Type()->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(States(), (Buttons{true, true, true}));
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
}

// Puts the main window and the global capacities into a state that does not fit the installation,
// then opens it and checks that each part was brought into line.
TEST_F(CatalogueWindowTest, OpenAdaptsTheMainWindowAndTheLink)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Ferretería Sol"));
    SelectCapacities(1); // another model's capacities were in force
    // Guards the test itself: if the capacity were already 10, the check after opening would pass
    // without the window doing anything.
    ASSERT_NE(NumZoneSistema, 10);
    // Starts away from the first page, so that the return to page 0 is a visible effect of
    // opening.
    Main()->PageControl()->setCurrentIndex(7);
    ASSERT_FALSE(Main()->PageControl()->isTabVisible(TForm6::kPstnPage));
    // The counter is already above zero, so the checks below compare differences: one more after
    // OK, two more after the window is also closed.
    const int invalidations = link.invalidations; // message edits of the new installation count too

    Button("Button_Ok")->click();
    Settle();
    EXPECT_EQ(NumZoneSistema, 10) << "the capacities follow the installation's model";
    EXPECT_EQ(NumDeviceRadio560, 120);
    EXPECT_FALSE(Cat()->isVisible());
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_TRUE(Main()->isEnabled());
    // The title joins the program's name and version, the installation's name in brackets and the
    // panel type.
    EXPECT_EQ(Main()->windowTitle(), QStringLiteral("QJW for (LT560) ") + GetFileVersionText() +
                                         QStringLiteral("   (Ferretería Sol)  MODEL LT560"));
    // Both the current page and the highlighted tab are checked, as they could differ after a
    // change made by code.
    EXPECT_EQ(Main()->PageControl()->currentIndex(), 0);
    EXPECT_TRUE(TabHighlighted(Main()->PageControl(), 0));
    EXPECT_TRUE(Main()->PageControl()->isTabVisible(TForm6::kPstnPage));
    EXPECT_TRUE(Main()->NestedPageControl(QStringLiteral("PageControl_FPT"))->isTabVisible(1));
    EXPECT_EQ(Main()->PanelImageIndex(), 16);
    EXPECT_EQ(link.invalidations, invalidations + 1);
    EXPECT_EQ(link.cloudDrops, 1) << "the link's cloud connection is dropped";

    // "DATOS" shows the catalogue again and it holds the main window.
    Main()->Action(QStringLiteral("Action1"))->trigger();
    EXPECT_TRUE(Cat()->isVisible());
    EXPECT_FALSE(Main()->isEnabled());
    // Closing the window opens the current installation.
    Cat()->close();
    EXPECT_FALSE(Cat()->isVisible());
    EXPECT_TRUE(Main()->isEnabled());
    EXPECT_EQ(link.invalidations, invalidations + 2);
}

// Covers the refusal on an empty catalogue, then Cancel, then two confirmed deletions that go from
// two records to none.
TEST_F(CatalogueWindowTest, DeleteAsksAndCancelKeepsTheInstallation)
{
    LoggedIn();
    dialogs.shown.clear();
    // The button is disabled while the catalogue is empty, so the test enables it and calls the
    // handler itself to reach the refusal. The states checked afterwards show that the handler
    // disabled it again.
    Button("Button_Elimina")->setEnabled(true);
    Cat()->Button_EliminaClick();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("No hay configuraciones activas"));
    EXPECT_EQ(States(), (Buttons{true, false, false}));

    // Two installations are needed: the first deletion must leave one behind and the main window
    // visible, the second must empty the catalogue and hide it.
    CreateInstallation();
    CreateInstallation();
    ASSERT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 2);

    dialogs.shown.clear();
    dialogs.buttons = {DialogButton::Cancel};
    Button("Button_Elimina")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Eliminar la configuración seleccionada?"));
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButton::Yes | DialogButton::Cancel);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 2);
    EXPECT_EQ(States(), (Buttons{true, true, true}));

    // One answer for each of the two clicks that follow.
    dialogs.buttons = {DialogButton::Yes, DialogButton::Yes};
    Button("Button_Elimina")->click();
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
    EXPECT_TRUE(Main()->isVisible());
    Button("Button_Elimina")->click();
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 0);
    EXPECT_EQ(Dm().CDSet_Ingressi.recordCount(), 0) << "the nested rows go with it";
    EXPECT_EQ(States(), (Buttons{true, false, false}));
    EXPECT_FALSE(Main()->isVisible());
}

// Follows an import from another folder: the open catalogue is saved, the chosen file is copied
// next to the program, and the copy, not the source, becomes the open catalogue.
TEST_F(CatalogueWindowTest, ImportSavesTheOpenCatalogueAndCopiesIntoTheProgramFolder)
{
    LoggedIn();
    CreateInstallation();
    // Not saved by the test, so finding "Antes" in the first file later proves that the import
    // saved it.
    SetName(QStringLiteral("Antes"));
    // Kept now, because the import changes DBPath.
    const QString first = DBPath;

    QTemporaryDir elsewhere;
    const QString other = WriteCatalogue(QDir(elsewhere.path()).filePath(QStringLiteral("otro.cds")), 3);
    dialogs.files = {other};
    Cat()->Action2ExecuteImport();
    Settle();

    EXPECT_TRUE(dialogs.texts().empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].file.directory, directory);
    EXPECT_EQ(dialogs.shown[0].file.fileName, QStringLiteral("*.cds"));
    EXPECT_EQ(CatalogueNames(first), QStringList{"Antes"}) << "the open catalogue was saved first";
    const QString copy = QDir(directory).filePath(QStringLiteral("otro.cds"));
    // The open path is held in three places, the global, the settings file and the status panel,
    // and they have to agree after a switch.
    EXPECT_EQ(DBPath, copy);
    EXPECT_EQ(TIni(directory).GetPathDatabase(), copy);
    EXPECT_EQ(Main()->StatusText(7), copy);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 3);
    EXPECT_EQ(CatalogueNames(copy), (QStringList{"Cliente 1", "Cliente 2", "Cliente 3"}));
    // The copy must not be readable by the group or by others, whatever the source file allowed.
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(States(), (Buttons{true, true, true}));

    // The same file again, now from the program folder: no copy, no message.
    dialogs.shown.clear();
    // Source and destination are now the same file, so the name being present in the folder must
    // not count as a clash.
    dialogs.files = {copy};
    Cat()->Action2ExecuteImport();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(DBPath, copy);
}

// The two files share a name but hold one and two installations, so the record count tells which
// of them was opened.
TEST_F(CatalogueWindowTest, ImportOfANameTakenInTheProgramFolderStaysWhereItIs)
{
    LoggedIn();
    const QString taken = WriteCatalogue(QDir(directory).filePath(QStringLiteral("dup.cds")), 1);
    QTemporaryDir elsewhere;
    const QString other = WriteCatalogue(QDir(elsewhere.path()).filePath(QStringLiteral("dup.cds")), 2);
    dialogs.files = {other};
    Cat()->Action2ExecuteImport();

    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("The file is already in the directory ") + directory +
                                           QStringLiteral(" Will not be moved "));
    // After the clash the chosen file is opened from its own folder, and that path is what the
    // settings remember.
    EXPECT_EQ(DBPath, other);
    EXPECT_EQ(TIni(directory).GetPathDatabase(), other);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 2);
    EXPECT_EQ(CatalogueNames(taken), QStringList{"Cliente 1"}) << "the file in the folder is untouched";
}

// A file that cannot be loaded must not cost the user the open catalogue: path, settings, records
// and status panel are all compared with the state before.
TEST_F(CatalogueWindowTest, ImportOfAFileThatIsNoCatalogueKeepsEverything)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Mio"));
    const QString before = DBPath;
    const QString junk = QDir(m_temp.path()).filePath(QStringLiteral("junk.cds"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es un catalogo\r\n");
    // Closing flushes the bytes, so the import reads the text and not an empty file.
    f.close();

    dialogs.files = {junk};
    Cat()->Action2ExecuteImport();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("El catalogo no correspone a las tablas"));
    EXPECT_EQ(DBPath, before);
    EXPECT_EQ(TIni(directory).GetPathDatabase(), before);
    ASSERT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente")).asString(),
              QStringLiteral("Mio"));
    EXPECT_EQ(Main()->StatusText(7), before);

    // Cancel in the chooser: nothing happens but the status panel.
    dialogs.shown.clear();
    // No file name was queued for this call, and the chooser then answers as if cancelled.
    Cat()->Action2ExecuteImport();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(DBPath, before);
}

// Checks which data gets exported and when the user is asked. A question is due when the ".cds"
// added by the program leads to an existing file, because the chooser only knew the name without
// it.
TEST_F(CatalogueWindowTest, ExportCopiesTheSavedCatalogueAndAsksBeforeReplacing)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Guardado"));
    ASSERT_TRUE(Program().Lifecycle()->SaveCatalogue().ok());
    // From here memory and file differ. The export must show "Guardado", which proves that it
    // copies the saved file and not the records in memory.
    SetName(QStringLiteral("Sin guardar"));

    QTemporaryDir out;
    const QString typed = QDir(out.path()).filePath(QStringLiteral("copia"));
    dialogs.files = {typed};
    Cat()->Action4ExecuteExport();
    EXPECT_EQ(dialogs.shown.at(0).file.fileName, QFileInfo(DBPath).fileName());
    EXPECT_EQ(CatalogueNames(typed + QStringLiteral(".cds")), QStringList{"Guardado"})
        << "as last saved, .cds added";
    // The bare name must not be left behind beside the one with the extension.
    EXPECT_FALSE(QFileInfo::exists(typed));

    // The name typed without extension now names an existing file: asked, and No keeps it.
    const QString other = WriteCatalogue(QDir(out.path()).filePath(QStringLiteral("viejo.cds")), 2);
    dialogs.shown.clear();
    dialogs.files = {QDir(out.path()).filePath(QStringLiteral("viejo"))};
    dialogs.buttons = {DialogButton::No};
    Cat()->Action4ExecuteExport();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(CatalogueNames(other), (QStringList{"Cliente 1", "Cliente 2"}));
    // The same choice again with the other answer: the file that No left with two installations
    // now holds the exported one.
    dialogs.files = {QDir(out.path()).filePath(QStringLiteral("viejo"))};
    dialogs.buttons = {DialogButton::Yes};
    Cat()->Action4ExecuteExport();
    EXPECT_EQ(CatalogueNames(other), QStringList{"Guardado"});

    // The chooser itself confirmed the exact name: replaced without a second question.
    dialogs.shown.clear();
    dialogs.files = {other};
    Cat()->Action4ExecuteExport();
    EXPECT_TRUE(dialogs.texts().empty());
}

// Checks the switch to a fresh catalogue, then two attempts that must change nothing: choosing the
// open file itself and cancelling.
TEST_F(CatalogueWindowTest, NewCatalogueSavesTheOldOneAndStartsEmpty)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Viejo"));
    // The path is needed later to look into the old file, which is no longer the open one by then.
    const QString old = DBPath;

    const QString chosen = QDir(directory).filePath(QStringLiteral("nuevo"));
    dialogs.files = {chosen};
    Cat()->Action3ExecuteNewConfig();
    Settle();
    EXPECT_EQ(dialogs.shown.at(0).file.title, QStringLiteral("Configuracion"));
    EXPECT_TRUE(dialogs.texts().empty());
    const QString created = chosen + QStringLiteral(".cds");
    EXPECT_EQ(DBPath, created);
    EXPECT_EQ(TIni(directory).GetPathDatabase(), created);
    EXPECT_EQ(Main()->StatusText(7), created);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 0);
    // The name was not saved by the test, so reading it back shows that the old catalogue was
    // written before the records were cleared.
    EXPECT_EQ(CatalogueNames(old), QStringList{"Viejo"}) << "the old catalogue keeps its installations";
    EXPECT_EQ(CatalogueNames(created), QStringList{}) << "the new file is an empty catalogue";
    EXPECT_FALSE(Main()->isVisible());

    // The open catalogue's own name is refused: it would empty it.
    CreateInstallation();
    // Gives the open catalogue something to lose, so the refusal can be seen in the record count
    // staying at 1.
    SetName(QStringLiteral("Otro"));
    dialogs.shown.clear();
    dialogs.files = {created};
    Cat()->Action3ExecuteNewConfig();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(DBPath, created);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);

    // Cancel in the chooser: nothing.
    dialogs.shown.clear();
    Cat()->Action3ExecuteNewConfig();
    EXPECT_EQ(DBPath, created);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
}

// Both import and new configuration save the open catalogue first, and a failure there has to end
// the action before anything is loaded or created.
TEST_F(CatalogueWindowTest, SwitchingCatalogueStopsWhenTheOpenOneCannotBeSaved)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Pendiente"));
    // The open catalogue's folder disappears: saving it fails.
    QTemporaryDir gone;
    const QString lost = QDir(gone.path()).filePath(QStringLiteral("sub/perdido.cds"));
    // The folder "sub" is not created, so there is no place to write the file and the save must
    // fail.
    DBPath = lost;
    QTemporaryDir elsewhere;
    const QString other = WriteCatalogue(QDir(elsewhere.path()).filePath(QStringLiteral("b.cds")), 2);

    dialogs.files = {other};
    Cat()->Action2ExecuteImport();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.shown.back().icon, platform::DialogIcon::Error);
    // The file to import holds two installations, so a count of 1 means the old records are still
    // the loaded ones.
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1) << "nothing was loaded over the unsaved installations";
    EXPECT_EQ(DBPath, lost);

    dialogs.shown.clear();
    dialogs.files = {QDir(elsewhere.path()).filePath(QStringLiteral("c.cds"))};
    Cat()->Action3ExecuteNewConfig();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(Dm().CDSet_Tarnovelle.recordCount(), 1);
    // The new file must not appear at all, since the failed save comes before its creation.
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("c.cds"))));
}

// With no installation there is nothing to open, so closing turns into a question about leaving
// the program. No must have no effect, and Yes must end the program with exit code 0.
TEST_F(CatalogueWindowTest, ClosingWithAnEmptyCatalogueAsksToLeave)
{
    LoggedIn();
    dialogs.buttons = {DialogButton::No};
    Cat()->close();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("Desea salir?"));
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_TRUE(Cat()->isVisible());
    EXPECT_TRUE(exitCodes.empty());

    dialogs.buttons = {DialogButton::Yes};
    Cat()->close();
    EXPECT_TRUE(Cat()->isVisible()) << "this window itself never closes that way";
    EXPECT_EQ(exitCodes, std::vector<int>{0}) << "the main window's exit ends the program";
    // DBPath may still be empty here, in which case the path from the settings file is the one to
    // look for.
    EXPECT_TRUE(QFileInfo::exists(DBPath.isEmpty() ? TIni(directory).GetPathDatabase() : DBPath));
}

TEST_F(CatalogueWindowTest, Screenshot)
{
    LoggedIn();
    CreateInstallation();
    SetName(QStringLiteral("Ferretería Sol"));
    Dm().CDSet_Tarnovelle.edit();
    Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_TelTelegestione"))
        .setString(QStringLiteral("0341 555 0101"));
    Dm().CDSet_Tarnovelle.post();
    CreateInstallation();
    SetName(QStringLiteral("Casa Pérez"));
    // The fixed size keeps the picture the same from run to run.
    EXPECT_TRUE(SaveScreenshot(Cat(), QStringLiteral("catalogue"), QSize(669, 513)));
    // The remote-management code never shows in the picture.
    const QString code = Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswTeleGestione")).asString();
    // Without a code in the field, the comparison below would say nothing about masking.
    EXPECT_FALSE(code.isEmpty());
    // displayText gives what the edit shows, mask characters included, whereas text would return
    // the code itself.
    EXPECT_NE(Cat()->findChild<QLineEdit *>(QStringLiteral("DBEdit2"))->displayText(), code);
}

// Counts the model resets that each grid of the main window sees during one creation. A missing
// reset would leave old rows on show, and a second one would be wasted work.
TEST_F(CatalogueWindowTest, ANewInstallationResetsEveryBoundGridOnce)
{
    LoggedIn();
    // The first installation comes before the spies are attached, so its own resets are not
    // counted.
    CreateInstallation();
    struct Watched
    {
        DBGrid *grid;
        int rowsBefore;
        // Held by pointer because a QSignalSpy cannot be copied or moved, while the vector has to
        // move its elements as it grows.
        std::unique_ptr<QSignalSpy> spy;
    };
    std::vector<Watched> resets;
    // Grids without a dataset are left out, as a new installation gives them nothing to reload.
    for (DBGrid *grid : Main()->findChildren<DBGrid *>())
        if (grid->dataSet())
            resets.push_back(
                {grid, grid->tableModel()->rowCount(),
                 std::make_unique<QSignalSpy>(grid->tableModel(), &QAbstractItemModel::modelReset)});
    // Makes sure the loop at the end has grids to check; with an empty list the test would pass
    // without testing anything.
    ASSERT_GE(resets.size(), 3u);
    CreateInstallation();
    // The row count is taken on both sides of the creation, so a grid that gained or lost its rows
    // is still held to exactly one reset.
    for (const Watched &w : resets) {
        // A grid that shows no rows before and after (the links of an output) only repaints.
        if (w.rowsBefore == 0 && w.grid->tableModel()->rowCount() == 0)
            EXPECT_LE(w.spy->count(), 1) << w.grid->objectName().toStdString();
        else
            EXPECT_EQ(w.spy->count(), 1) << w.grid->objectName().toStdString();
    }
}
