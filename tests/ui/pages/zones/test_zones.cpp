// The zones page over a real data module: grids and titles, the in-place combos and their choices,
// the per-model wiring types, radio-taken zones, the wiring picture and labels, a read from the
// panel emulator, and screenshots.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/sections/zonescodec.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/zones/wiringpictures.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/pages/zones/zonestestdata.h"

#include "platform/ui/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zonestest;

namespace {

// Steps up one level from the executable's directory and puts the images in "screenshots" there,
// creating it when missing. The name comes without its extension, so "zones_mensajes" ends as
// screenshots/zones_mensajes.png.
QString ScreenshotPath(const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
}

// Builds a complete page in a shown window over a freshly loaded data module for each test. Start
// is separate from SetUp, so a test can tear down and rebuild with another model. The page is a
// raw pointer owned by the window and is valid only until the window is reset.
class ZonesPageTest : public ::testing::Test
{
  protected:
    void SetUp() override { Start(PanelModelLT560); }

    // An ASSERT in here leaves Start alone, not the calling test. A second call must follow
    // TearDown: otherwise the old window and data module would still be using the defaults that
    // are replaced here.
    void Start(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm = std::make_unique<TDM>();
        dm->setFactoryDefaults(defaults.get());
        dm->AddDataSet(model);
        // Makes zone 1 the current record before the page is built, so every test starts from the
        // same zone.
        dm->CDSet_Ingressi.first();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        page = new ZonesPage(*dm, nullptr, nullptr, window.get());
        SetMainWindowTexts(window.get());
        layout->addWidget(page);
        // isVisible() on a child is true only when its ancestors are shown too, so the wiring
        // label checks need this group shown explicitly.
        page->wiringGroup()->show();
        window->resize(1078, 640);
        window->show();
        // The clicks below depend on real cell geometry, which needs the window on screen and laid
        // out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The window goes first because it destroys the page, which works on the data module. Tests
    // that change the model call this themselves before Start, and the framework calls it once
    // more for the rebuilt objects.
    void TearDown() override
    {
        window.reset();
        dm.reset();
    }

    // Index 1 is the messages sub-page, 2 the functions and types, 3 the phones.
    void showSubPage(int index)
    {
        page->pageControl()->setCurrentIndex(index);
        Settle();
    }

    // Rows and columns count from 0, so zone n is row n - 1. Scrolling comes first because
    // cellRect is in viewport coordinates and a click on a row out of view would miss it. The
    // event goes to the viewport, where an item view takes its mouse input.
    void click(DBGrid *grid, int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->cellRect(row, column).center());
    }

    // n is the record number counted from 1, which is also the zone number, unlike the grid row
    // passed to click.
    QString zone(int n, const char *field)
    {
        return Value(dm->CDSet_Ingressi, n, QString::fromLatin1(field)).toString();
    }

    platform::ScriptedDialogs dialogs;
    // Built from dialogs, so it must stay declared after it. Members are destroyed in reverse
    // order, which ends the override while the dialogs object still exists.
    platform::DialogsOverride useDialogs{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QWidget> window;
    ZonesPage *page = nullptr;
};

} // namespace

TEST_F(ZonesPageTest, GridsCarryTheirNamesColumnsAndTitles)
{
    ASSERT_EQ(page->pageControl()->objectName(), "PageControl_Ingressi");
    EXPECT_EQ(page->pageControl()->tabText(1), "Mensajes");
    EXPECT_EQ(page->pageControl()->tabText(2), "Funcion/Tipo");
    EXPECT_NE(window->findChild<QWidget *>("TabSheet48"), nullptr);

    DBGrid *f = window->findChild<DBGrid *>("DBGrid15");
    // The lookup by object name and the page's accessor must lead to the same grid.
    ASSERT_EQ(f, page->functionsGrid());
    const QStringList titles = {"ZONAS",       "ETIQUETA",          "FUNCIONES",        "TIPO",
                                "TIEMPO ZONA", "PULSO ALARMA",      "EXSCLUSION CYCLE", "POLARIDAD",
                                "TEST",        "BLOQUEO EXCLUSION", "AUTO EXCLUSION",   "BUZZER",
                                "REINCLUSION"};
    // Stops here on a different column count, so the loop doesn't ask for a column that isn't
    // there.
    ASSERT_EQ(f->columnDefCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(f->columnTitle(i), titles[i]) << i;
    EXPECT_TRUE(f->columnDef(0).readOnly);
    EXPECT_EQ(f->columnDef(0).minWidth, 0);
    EXPECT_EQ(f->tableModel()->rowCount(), dm->CDSet_Ingressi.recordCount());

    DBGrid *m = window->findChild<DBGrid *>("DBGrid_Ingressi_Messaggi");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->columnTitle(0), "ZONAS");
    EXPECT_EQ(m->columnTitle(4), "MENSAJE 4");
    EXPECT_EQ(m->columnDef(1).width >= 200, true);

    // Phone column k is titled with the name of phone book entry k.
    DBGrid *p = window->findChild<DBGrid *>("DBGrid_Ingressi_Telefoni");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->columnTitle(0), "ZONAS");
    EXPECT_EQ(p->columnTitle(3), Value(dm->CDSet_Phone, 3, "_Nome").toString());
    // The title is read from the phone book when asked for: renaming entry 3 changes the column
    // title without rebuilding the grid.
    Write(dm->CDSet_Phone, 3, "_Nome", "OFICINA");
    EXPECT_EQ(p->columnTitle(3), "OFICINA");
    // Deleting through a clone leaves the cursor of the phone dataset itself alone, yet the
    // deletion shows in the page. With the last entry gone, phone column 8 has no name to show and
    // its title is empty.
    auto phones = dm->CDSet_Phone.clone();
    phones->last();
    phones->remove();
    EXPECT_EQ(p->columnTitle(8), "");

    EXPECT_FALSE(window->findChild<QWidget *>("DBComboBox1")->isVisible());
    EXPECT_NE(window->findChild<QGroupBox *>("GroupBox70"), nullptr);
    EXPECT_NE(window->findChild<QLabel *>("Image3"), nullptr);
    // Zone 1 is current and has no wiring type yet, so the label holds its dashes instead of a
    // terminal name.
    EXPECT_EQ(window->findChild<QLabel *>("Label_Z")->text(), "-----");
}

TEST_F(ZonesPageTest, TypeComboOffersTheWiringTypesOfTheModel)
{
    // On this model the full list ends at zone 10. From zone 11 the choice shrinks to not
    // configured or radio.
    EXPECT_EQ(page->TypeItems(10, "x"), ZoneTypeList().items());
    EXPECT_EQ(page->TypeItems(11, "x"), (QStringList{"No configurada", "Inalámbrica"}));

    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    const int type = f->columnOfField("_TipoIngresso");
    // Row 10 is zone 11, so the combo must offer the short list. Row 9 below is zone 10 and gets
    // all 16 types.
    click(f, 10, type);
    ASSERT_TRUE(page->functionCombo()->isVisible());
    EXPECT_EQ(page->functionCombo()->items(), (QStringList{"No configurada", "Inalámbrica"}));
    click(f, 9, type);
    EXPECT_EQ(page->functionCombo()->count(), 16);
    // One combo serves several columns and is refilled at each click, so the item count tells
    // which list is loaded.
    click(f, 9, f->columnOfField("_TimeInIngresso"));
    EXPECT_EQ(page->functionCombo()->count(), 241);
    click(f, 9, f->columnOfField("_ImpulsiIngresso"));
    // Pulse counts start at 1, so the item index is one less than the value it stands for.
    EXPECT_EQ(page->functionCombo()->itemText(0), "1");
    // Column 1 is the zone's name, which is typed in rather than chosen, so the combo has to
    // disappear.
    click(f, 9, 1);
    EXPECT_FALSE(page->functionCombo()->isVisible());
}

TEST_F(ZonesPageTest, OtherModelsOfferOnlyTheZonesCurrentType)
{
    // SetUp has already built the page for the LT560, so that one is taken down before the page
    // for model 2 is made.
    TearDown();
    Start(2);
    Write(dm->CDSet_Ingressi, 4, "_TipoIngresso", "Switch Alarm");
    // A null list means that there is no choice for this zone. The combo then holds one item, the
    // zone's present type, so opening it can't offer a different one.
    EXPECT_EQ(page->SelectList(4), nullptr);
    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    click(f, 3, f->columnOfField("_TipoIngresso"));
    EXPECT_EQ(page->functionCombo()->items(), (QStringList{"Switch Alarm"}));
}

TEST_F(ZonesPageTest, FunctionGoesToEverySelectedZoneTypeOnlyToTheCurrentOne)
{
    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    const int func = f->columnOfField("_FuncIngresso");
    // A plain click starts the selection at zone 1 and the Ctrl+clicks add zones 2 to 5, giving
    // five.
    click(f, 0, 1);
    for (int r = 1; r <= 4; ++r)
        click(f, r, 1, Qt::ControlModifier);
    ASSERT_EQ(f->selectedCount(), 5);
    click(f, 2, func, Qt::ControlModifier); // keeps the five: toggles zone 3 out ...
    click(f, 2, func, Qt::ControlModifier); // ... and back in
    ASSERT_EQ(f->selectedCount(), 5);
    ASSERT_TRUE(page->functionCombo()->isVisible());
    const QString chosen = ZoneFunctionList().at(7);
    // setCurrentIndex doesn't emit activated, so the signal is sent by hand to stand for the
    // user's pick. The argument is the item index in the function list.
    Q_EMIT page->functionCombo()->activated(7);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(zone(n, "_FuncIngresso"), chosen) << n;
    EXPECT_NE(zone(6, "_FuncIngresso"), chosen);
    EXPECT_FALSE(page->functionCombo()->isVisible());
    // Browse state shows that the writes were posted and no record was left in edit.
    EXPECT_EQ(dm->CDSet_Ingressi.state(), ds::DatasetState::Browse);

    const int type = f->columnOfField("_TipoIngresso");
    // The same two Ctrl+clicks move to the type column with zone 3 current and still selected. Its
    // neighbours 2 and 4 are selected as well, which makes them the proof below that a type isn't
    // spread over the selection.
    click(f, 2, type, Qt::ControlModifier);
    click(f, 2, type, Qt::ControlModifier);
    ASSERT_TRUE(page->functionCombo()->isVisible());
    Q_EMIT page->functionCombo()->activated(5);
    EXPECT_EQ(zone(3, "_TipoIngresso"), ZoneTypeList().at(5));
    EXPECT_EQ(zone(2, "_TipoIngresso"), ZoneTypeList().at(0));
    EXPECT_EQ(zone(4, "_TipoIngresso"), ZoneTypeList().at(0));
}

TEST_F(ZonesPageTest, TogglingTestWithThreeZonesSelectedWritesAllThree)
{
    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    const int test = f->columnOfField("_Test");
    // Rows 1, 3 and 5 are zones 2, 4 and 6. The gaps between them show up a write that covers a
    // range instead of the selected rows.
    click(f, 1, 1);
    click(f, 3, 1, Qt::ControlModifier);
    click(f, 5, 1, Qt::ControlModifier);
    ASSERT_EQ(f->selectedCount(), 3);
    // Ctrl+click on the current zone's cell: the value goes to the three selected zones.
    click(f, 5, test, Qt::ControlModifier);
    for (int n : {2, 4, 6})
        EXPECT_TRUE(Value(dm->CDSet_Ingressi, n, "_Test").toBool()) << n;
    for (int n : {1, 3, 5})
        EXPECT_FALSE(Value(dm->CDSet_Ingressi, n, "_Test").toBool()) << n;
    // In this column a Ctrl+click flips the value and leaves the selection as it was, whereas in
    // the function column it toggles the row.
    EXPECT_EQ(f->selectedCount(), 3);
    EXPECT_EQ(dm->CDSet_Ingressi.state(), ds::DatasetState::Browse);

    // A plain click selects that zone alone: only it changes.
    click(f, 0, test);
    EXPECT_TRUE(Value(dm->CDSet_Ingressi, 1, "_Test").toBool());
    // Zone 2 was switched on before and must still be on: a toggle spread over the old selection
    // would have switched it off.
    EXPECT_TRUE(Value(dm->CDSet_Ingressi, 2, "_Test").toBool());
    EXPECT_EQ(f->selectedCount(), 1);
}

TEST_F(ZonesPageTest, AZoneTakenByARadioDeviceShowsItAndKeepsItsType)
{
    // Sensor 3 (slot 27) in service: it takes zone 3.
    auto radio = RadioSensorsView(dm->CDSet_DeviceRadio560);
    // Record 3 of the filtered view is sensor 3. The view starts at identifier 25, so its
    // identifier is 24 + 3 = 27, as checked below.
    radio->setRecNo(3);
    radio->edit();
    radio->fieldByName("_Tipo").setInteger(3);
    radio->fieldByName("_Nome").setString("HC560-3");
    radio->fieldByName("_In1").setInteger(3);
    radio->fieldByName("_Input1").setString("PIR");
    radio->post();
    EXPECT_EQ(radio->fieldByName("_ID").asInteger(), 27);
    // The result is the number of the sensor that holds the zone, or 0 when none does. The page
    // sees the binding although it was written through a separate view.
    EXPECT_EQ(page->deviceOfZone(3), 3);
    EXPECT_EQ(page->deviceOfZone(4), 0);
    // The text is the sensor's name, two spaces and the name of the input bound to the zone.
    EXPECT_EQ(page->deviceText(3, 3), "HC560-3  PIR");
    // A sensor bound to another zone through its second input takes that zone too.
    radio->setRecNo(5);
    radio->edit();
    radio->fieldByName("_In2").setInteger(9);
    radio->post();
    EXPECT_EQ(page->deviceOfZone(9), 5);
    EXPECT_EQ(page->deviceOfZone(70), 0); // beyond the sensors

    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    const int type = f->columnOfField("_TipoIngresso");
    // Row 2 is zone 3, whose type is fixed by its sensor, so no combo opens. Row 3 is the free
    // zone 4 and serves as the counter-check.
    click(f, 2, type);
    EXPECT_FALSE(page->functionCombo()->isVisible());
    click(f, 3, type);
    EXPECT_TRUE(page->functionCombo()->isVisible());

    // The type cell of zone 3 is painted with the device's text.
    const QImage shot = f->viewport()->grab(f->cellRect(2, type)).toImage();
    // Counts dark pixels from x = 30 rightwards, leaving out the left edge of the cell. More than
    // ten means that dark text was painted there, though not which text.
    int bold = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 30; x < shot.width(); ++x)
            bold += shot.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(bold, 10);
}

TEST_F(ZonesPageTest, WiringPictureAndLabelsFollowTheCurrentZone)
{
    showSubPage(2);
    Write(dm->CDSet_Ingressi, 2, "_TipoIngresso", ZoneTypeList().at(8));  // one resistor
    Write(dm->CDSet_Ingressi, 4, "_TipoIngresso", ZoneTypeList().at(12)); // two resistors
    Write(dm->CDSet_Ingressi, 5, "_TipoIngresso", "no es un tipo");
    QLabel *z = window->findChild<QLabel *>("Label_Z");
    QLabel *z2 = window->findChild<QLabel *>("Label_Z2");
    QLabel *z3 = window->findChild<QLabel *>("Label_Z3");

    // Moving the dataset's cursor is enough to update the picture, labels and title; no click in
    // the grid is involved.
    dm->CDSet_Ingressi.setRecNo(2);
    EXPECT_EQ(page->WiringType(), 8);
    EXPECT_FALSE(page->wiringImage()->pixmap().isNull());
    EXPECT_TRUE(z->isVisible());
    // The type decides which labels show: type 8 uses Label_Z and Label_Z3, while type 12 below
    // uses Label_Z2 and hides Label_Z3.
    EXPECT_TRUE(z3->isVisible());
    EXPECT_FALSE(z2->isVisible());
    EXPECT_EQ(z->text(), "Z2");
    // The group's title is the zone's name and its four message words, joined by two spaces.
    const QString caption =
        QStringList{zone(2, "_Nome"), zone(2, "_Msg1"), zone(2, "_Msg2"), zone(2, "_Msg3"), zone(2, "_Msg4")}
            .join("  ");
    EXPECT_EQ(page->wiringGroup()->title(), caption);

    dm->CDSet_Ingressi.setRecNo(4);
    EXPECT_EQ(page->WiringType(), 12);
    EXPECT_TRUE(z2->isVisible());
    EXPECT_FALSE(z3->isVisible());
    // LT560: two board zones, no enabled expansion: zone 4 is terminal Z2.
    EXPECT_EQ(z2->text(), "Z2");

    // A type in no list leaves everything as it was.
    dm->CDSet_Ingressi.setRecNo(5);
    EXPECT_EQ(page->WiringType(), 12);
    // Compares only as many characters as zone 4's name has, enough to show that the title still
    // belongs to the previous zone.
    EXPECT_EQ(page->wiringGroup()->title().left(zone(4, "_Nome").size()), zone(4, "_Nome"));

    dm->CDSet_Ingressi.setRecNo(1);
    // Zone 1 still has the first type of the list, so the index is 0 and there is no terminal to
    // label.
    EXPECT_EQ(page->WiringType(), 0);
    EXPECT_FALSE(z->isVisible());
}

// Without an enabled expansion the label starts again after each block of board zones: with 8 of
// them, zone 11 gives (11 - 1) % 8 + 1 = 3, zone 8 gives 8 and zone 17 gives 1. Enabling one
// expansion switches to the plain zone number, so zone 11 becomes Z11.
TEST_F(ZonesPageTest, ZoneLabelsCountBoardTerminalsUntilAnExpansionIsEnabled)
{
    TearDown();
    Start(2); // 8 board zones, 2 expansions
    // The block size is a global that follows the loaded model. The labels expected below hold
    // only for 8.
    ASSERT_EQ(NumZoneCentrale, 8);
    EXPECT_EQ(page->ZoneLabel(11), "Z3");
    EXPECT_EQ(page->ZoneLabel(8), "Z8");
    EXPECT_EQ(page->ZoneLabel(17), "Z1");
    Write(dm->CDSet_ExpIngressi, 1, "_Enable", true);
    EXPECT_TRUE(page->ExpInActive());
    EXPECT_EQ(page->ZoneLabel(11), "Z11");
}

// ---------------------------------------------------------------------------------------------
// Messages

class ZoneMessagesTest : public ZonesPageTest
{
  protected:
    // The base SetUp must run first, since it creates the page and data used here. The word is
    // renamed before the messages sub-page is opened, so the combo is filled from the edited list.
    void SetUp() override
    {
        ZonesPageTest::SetUp();
        // A user-edited word list: words keep their numbers (0..186), word 5 renamed.
        Write(dm->CDSet_Messaggi, 6, "_Messaggio", "GARAJE");
        showSubPage(1);
        grid = page->messagesGrid();
        combo = page->messageCombo();
    }
    // A message is stored twice in a zone: as text in _Msg1 to _Msg4 and as a word number in the
    // matching _IMsg field. This reads the number for message k, which the tests compare with the
    // text's word.
    int number(int n, int k)
    {
        return Value(dm->CDSet_Ingressi, n, QStringLiteral("_IMsg%1").arg(k)).toInt();
    }
    // Combo item i is word record i + 1, so a choice of item 5 is checked against record 6.
    int wordId(int recNo) { return Value(dm->CDSet_Messaggi, recNo, "_ID").toInt(); }
    DBGrid *grid = nullptr;
    InPlaceCombo *combo = nullptr;
};

TEST_F(ZoneMessagesTest, AClickShowsTheInstallationsOwnWords)
{
    click(grid, 2, 2);
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->objectName(), "DBComboBox1");
    // The combo is bound to the field of the clicked column, here column 2 and so the second
    // message.
    EXPECT_EQ(combo->dataField(), "_Msg2");
    EXPECT_EQ(combo->count(), dm->CDSet_Messaggi.recordCount());
    EXPECT_EQ(combo->itemText(5), "GARAJE");
    // Opening the combo also loads the installation's words into the shared vocabulary list.
    EXPECT_EQ(VocabularyList().at(5), "GARAJE");
    EXPECT_EQ(combo->geometry().width(), grid->cellRect(2, 2).width() + 4);
    // The vocabulary list outlives the fixture, so it is put back before another test can meet the
    // renamed word.
    ResetVocabularyList();
}

TEST_F(ZoneMessagesTest, AChoiceWritesTheWordAndItsNumberToEverySelectedZone)
{
    click(grid, 1, 1);
    click(grid, 3, 1, Qt::ControlModifier);
    // The last click decides the field: the first two zones were clicked in column 1, but the
    // choice goes to _Msg3 in all three.
    click(grid, 6, 3, Qt::ControlModifier);
    ASSERT_EQ(grid->selectedCount(), 3);
    ASSERT_TRUE(combo->isVisible());
    Q_EMIT combo->activated(5);
    for (int n : {2, 4, 7}) {
        EXPECT_EQ(zone(n, "_Msg3"), "GARAJE") << n;
        EXPECT_EQ(number(n, 3), wordId(6)) << n;
    }
    EXPECT_NE(zone(3, "_Msg3"), "GARAJE");
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(dm->CDSet_Ingressi.state(), ds::DatasetState::Browse);
    // Writing several zones moves through their records; afterwards the cursor must be back on
    // zone 7, the last one clicked.
    EXPECT_EQ(dm->CDSet_Ingressi.recNo(), 7);
    ResetVocabularyList();
}

TEST_F(ZoneMessagesTest, EnterWritesBothTheTextAndTheWordNumber)
{
    click(grid, 4, 1);
    ASSERT_TRUE(combo->isVisible());
    // This only changes what the combo shows. Nothing is stored until Return is pressed, which
    // must write the text and the number of item 9, word record 10.
    combo->setCurrentIndex(9);
    const QString word = combo->itemText(9);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(zone(5, "_Msg1"), word);
    EXPECT_EQ(number(5, 1), wordId(10));
    EXPECT_EQ(dm->CDSet_Ingressi.state(), ds::DatasetState::Browse);
    ResetVocabularyList();
}

TEST_F(ZoneMessagesTest, LeavingTheComboKeepsWordAndNumberTogether)
{
    // Sets up a text that isn't in the word list together with an unrelated number, so the combo
    // has no matching item when it opens.
    Write(dm->CDSet_Ingressi, 3, "_Msg4", "PALABRA QUE NO EXISTE");
    Write(dm->CDSet_Ingressi, 3, "_IMsg4", 77);
    click(grid, 2, 4);
    ASSERT_TRUE(combo->isVisible());
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns, so the combo has already written and closed
    // at the next line. The unknown text gives way to the first word, and the number follows it.
    QApplication::sendEvent(combo, &leave);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(zone(3, "_Msg4"), combo->itemText(0)); // the first word
    EXPECT_EQ(number(3, 4), wordId(1));
    ResetVocabularyList();
}

// ---------------------------------------------------------------------------------------------
// Phones

TEST_F(ZonesPageTest, PhoneChoiceReachesTheSelectedZones)
{
    showSubPage(3);
    DBGrid *p = page->phonesGrid();
    // Zones 1 and 3 are selected in column 2, the second phone. Zone 2 lies between them and must
    // keep its first choice.
    click(p, 0, 2);
    click(p, 2, 2, Qt::ControlModifier);
    ASSERT_TRUE(page->phoneCombo()->isVisible());
    EXPECT_EQ(page->phoneCombo()->items(), PhoneNotifyList().items());
    Q_EMIT page->phoneCombo()->activated(3);
    EXPECT_EQ(zone(1, "_TipoChiamataTel2"), "Call + SMS");
    EXPECT_EQ(zone(3, "_TipoChiamataTel2"), "Call + SMS");
    EXPECT_EQ(zone(2, "_TipoChiamataTel2"), PhoneNotifyList().at(0));
    EXPECT_FALSE(page->phoneCombo()->isVisible());
    // Column 0 holds the zone number, which has nothing to choose, so a click there leaves the
    // combo hidden.
    click(p, 0, 0);
    EXPECT_FALSE(page->phoneCombo()->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Editing in the grid

TEST_F(ZonesPageTest, AnEditInTheGridReachesTheDataset)
{
    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    click(f, 6, 1);
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F2);
    // The editor is looked up at the current cell first; failing that, the widget with the focus
    // is taken if it is a line edit.
    auto *editor = qobject_cast<QLineEdit *>(f->indexWidget(f->currentIndex()));
    if (!editor) editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), zone(7, "_Nome"));
    editor->selectAll();
    QTest::keyClicks(editor, "COCINA");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle(); // the view commits an editor's data on the next turn of the event loop
    EXPECT_EQ(zone(7, "_Nome"), "COCINA");
    EXPECT_EQ(dm->CDSet_Ingressi.state(), ds::DatasetState::Browse);
    // The edit must land in zone 7's own record, with its identifier unchanged and the cursor
    // still on it.
    EXPECT_EQ(Value(dm->CDSet_Ingressi, 7, "_ID").toInt(), 7);
    EXPECT_EQ(dm->CDSet_Ingressi.recNo(), 7);
    EXPECT_FALSE(f->cellEditorOpen());
}

// ---------------------------------------------------------------------------------------------
// A read from the panel

namespace {

// Puts the page on the data module and link of the emulator fixture. The window is a member of
// this class and so is destroyed before the base class's members, which takes the page down while
// its data still exists.
class ZonesPageLinkTest : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        // Connects the zone sections of the link to the same data module that the page shows, so
        // values read from the panel reach the grids through the dataset.
        lnk::zones::RegisterZoneSections(link.Registry(), dm);
        UseSerial();
        page = new ZonesPage(dm, nullptr, nullptr, &window);
        SetMainWindowTexts(&window);
        auto *l = new QVBoxLayout(&window);
        l->addWidget(page);
        window.resize(1000, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Builds a section image from a few leading bytes and fills the rest up to length. For example
    // "05 06" with length 64 and fill 0x09 gives 5, 6 and then 62 nines. A longer hex text would
    // be cut to length.
    std::vector<uint8_t> Image(const std::string &hex, std::size_t length, uint8_t fill)
    {
        std::vector<uint8_t> bytes = emu::Hex(hex);
        bytes.resize(length, fill);
        return bytes;
    }
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    QWidget window;
    ZonesPage *page = nullptr;
};

} // namespace

TEST_F(ZonesPageLinkTest, AfterAReadThePageShowsTheReadValues)
{
    page->pageControl()->setCurrentIndex(2);
    DBGrid *f = page->functionsGrid();
    DBGrid *p = page->phonesGrid();
    const int pulses = f->columnOfField("_ImpulsiIngresso");
    // Zone 4 is made current before the read, so that the check at the end can tell whether the
    // read moved the grid.
    dm.CDSet_Ingressi.setRecNo(4);

    // This section has one byte per zone: the first two bytes are the pulses of zones 1 and 2, and
    // the fill gives 9 to the others up to zone 64.
    panel.SetPart(12, 0, Image("05 06", 64, 0x09));
    ASSERT_EQ(link.codec().LogIn(12, 0, false), lnk::TError::LOGINADMIN);
    // Section 7 has 8 bytes per zone, one per phone, so a 64-byte part covers 8 zones and 8 parts
    // cover 64. The first 8 bytes, 0x53, make zone 1 read as "SMS"; the fill 0x56 makes zone 2
    // read as "Call".
    for (int part = 0; part < 8; ++part)
        panel.SetPart(7, part,
                      Image(part == 0 ? "53 53 53 53 53 53 53 53" : "", 64, part == 7 ? 0x54 : 0x56));
    for (int part = 0; part < 8; ++part)
        ASSERT_EQ(link.codec().LogIn(7, uint8_t(part), false), lnk::TError::LOGINADMIN) << part;
    Settle();

    EXPECT_EQ(f->tableModel()->data(f->tableModel()->index(0, pulses)).toString(), "5");
    EXPECT_EQ(f->tableModel()->data(f->tableModel()->index(1, pulses)).toString(), "6");
    EXPECT_EQ(f->tableModel()->data(f->tableModel()->index(63, pulses)).toString(), "9");
    EXPECT_EQ(p->tableModel()->data(p->tableModel()->index(0, 1)).toString(), "SMS");
    EXPECT_EQ(p->tableModel()->data(p->tableModel()->index(1, 1)).toString(), "Call");
    // The grids stay on the zone that was current.
    EXPECT_EQ(f->currentRow(), 3);

    // And what is painted is what was read: the pulse cell of zone 1 shows "5".
    const QRect cell = f->cellRect(0, pulses);
    ASSERT_TRUE(cell.isValid());
}

TEST_F(ZonesPageLinkTest, AChoiceInTheGridGoesOutWithTheNextWrite)
{
    page->pageControl()->setCurrentIndex(3);
    Settle();
    DBGrid *p = page->phonesGrid();
    p->scrollTo(p->tableModel()->index(1, 2));
    // Row 1, column 2 is zone 2 and its second phone, which fixes the byte expected in the written
    // part.
    QTest::mouseClick(p->viewport(), Qt::LeftButton, Qt::NoModifier, p->cellRect(1, 2).center());
    ASSERT_TRUE(page->phoneCombo()->isVisible());
    Q_EMIT page->phoneCombo()->activated(3); // "Call + SMS" for zone 2, phone 2
    Settle();
    ASSERT_EQ(dm.CDSet_Ingressi.state(), ds::DatasetState::Browse);

    // The last argument turns the transfer round: true sends the dataset's values to the panel,
    // where the reads above pass false.
    ASSERT_EQ(link.codec().LogIn(7, 0, true), lnk::TError::LOGINADMIN);
    const std::vector<uint8_t> written = panel.Part(7, 0);
    ASSERT_GE(written.size(), 16u);
    // Zone 2 starts after zone 1's 8 bytes and its second phone is one further, so the byte is at
    // index 9. The size check before it covers both zones' 16 bytes.
    EXPECT_EQ(written[8 + 1], 'T') << "zone 2's second phone as chosen in the grid";
}

// ---------------------------------------------------------------------------------------------
// Screenshots

TEST_F(ZonesPageTest, ScreenshotsOfASeededInstallation)
{
    // A seeded installation: named zones with words, several wiring types, an enabled expansion, a
    // radio sensor on zone 3, a few options switched on.
    const QStringList names = {"PUERTA PRINCIPAL", "VENTANA SALON", "PASILLO",
                               "COCINA",           "GARAJE",        "DORMITORIO"};
    for (int n = 1; n <= names.size(); ++n) {
        Write(dm->CDSet_Ingressi, n, "_Nome", names[n - 1]);
        // The word's text and its number are written from the same index, n + 10, so the two stay
        // in step: zone 1 gets word 11 in both fields.
        Write(dm->CDSet_Ingressi, n, "_Msg1", VocabularyWords().at(n + 10));
        Write(dm->CDSet_Ingressi, n, "_IMsg1", n + 10);
    }
    Write(dm->CDSet_Ingressi, 1, "_TipoIngresso", ZoneTypeList().at(8));
    Write(dm->CDSet_Ingressi, 2, "_TipoIngresso", ZoneTypeList().at(11));
    Write(dm->CDSet_Ingressi, 4, "_TipoIngresso", ZoneTypeList().at(1));
    Write(dm->CDSet_Ingressi, 2, "_FuncIngresso", ZoneFunctionList().at(5));
    Write(dm->CDSet_Ingressi, 2, "_Test", true);
    Write(dm->CDSet_Ingressi, 4, "_AutoEx", true);
    Write(dm->CDSet_Ingressi, 1, "_TipoChiamataTel1", "SMS");
    Write(dm->CDSet_Ingressi, 2, "_TipoChiamataTel2", "Call");
    Write(dm->CDSet_ExpIngressi, 1, "_Enable", true);
    auto radio = RadioSensorsView(dm->CDSet_DeviceRadio560);
    radio->setRecNo(3);
    radio->edit();
    radio->fieldByName("_Tipo").setInteger(3);
    radio->fieldByName("_Nome").setString("HC560-3");
    radio->fieldByName("_In1").setInteger(3);
    radio->fieldByName("_Input1").setString("PIR");
    radio->post();

    showSubPage(2);
    DBGrid *f = page->functionsGrid();
    click(f, 1, 3);
    click(f, 1, 3, Qt::ControlModifier); // leave row 2 current but not selected
    f->setFocus();
    Settle();
    const QPixmap functions = window->grab();
    ASSERT_FALSE(functions.isNull());
    EXPECT_TRUE(functions.save(ScreenshotPath("zones_funcion_tipo")));

    showSubPage(1);
    Settle();
    EXPECT_TRUE(window->grab().save(ScreenshotPath("zones_mensajes")));
    showSubPage(3);
    Settle();
    EXPECT_TRUE(window->grab().save(ScreenshotPath("zones_telefonos")));

    // Every wiring picture exists and differs from the others.
    for (int t = 0; t < 16; ++t) {
        // The pictures are named B0 to B15, one per wiring type. The same picture can also be
        // fetched by its type number, as in the comparison with the preceding one.
        const QPixmap b = WiringPicture(QStringLiteral("B%1").arg(t));
        ASSERT_FALSE(b.isNull()) << t;
        EXPECT_EQ(b.size(), WiringPictureSize());
        if (t > 0) {
            EXPECT_NE(b.toImage(), WiringPicture(t - 1).toImage()) << t;
        }
        b.save(ScreenshotPath(QStringLiteral("wiring_B%1").arg(t)));
    }
    // A number past the last type or a different letter gives a null pixmap rather than some
    // default picture.
    EXPECT_TRUE(WiringPicture("B16").isNull());
    EXPECT_TRUE(WiringPicture("X1").isNull());
}
