// The peripherals page over a real data module: grids and titles, the panel's own keypad, the beep
// and enable clicks, the key targets offered and chosen, the GSM combo, the LED rows of the current
// socket, the page's script against the panel emulator, and screenshots.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/peripherals/ledrowspanel.h"
#include "ui/pages/peripherals/peripheralspage.h"

#include "ui/support/pagefixture.h"

#include "platform/ui/scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Reads one field through a clone, so the dataset's own current row stays where the page left it.
// Record numbers count from 1 here, while grid rows count from 0: Click(g, 2, ...) acts on the row
// that Value(d, 3, ...) reads.
QVariant Value(ds::Dataset &d, int recNo, const char *field)
{
    auto c = d.clone(false);
    c->setRecNo(recNo);
    return c->fieldByName(QString::fromLatin1(field)).value();
}

// Changes one field on a clone with its own edit and post, so the current row of the page's
// dataset does not move and no edit is left pending on it. Call Settle() afterwards when a check
// depends on what the grid has painted.
void Write(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
{
    auto c = d.clone(false);
    c->setRecNo(recNo);
    c->edit();
    c->fieldByName(QString::fromLatin1(field)).setValue(value);
    c->post();
}

// The page built as the main window builds it, on page 3, over an installation of a model (a new
// installation beside the fixture's LT560 for another model).
class PeripheralsPageTest : public PageFixture
{
  protected:
    // Opens the page here for the LT560 alone. Model() is virtual, so for a fixture with another
    // model this function skips Open(), and that fixture calls it once from its own SetUp(). A
    // failed ASSERT in the base SetUp() returns from that function only, hence the
    // HasFatalFailure() test before anything is built on it.
    void SetUp() override
    {
        PageFixture::SetUp();
        if (!HasFatalFailure() && Model() == PanelModelLT560) Open();
    }
    virtual int Model() const { return PanelModelLT560; }

    // Adds the other model's installation before building the page, so that the page is built with
    // that installation already in the data module. It returns void because ASSERT_NE can only be
    // used in a function without a result.
    void Open()
    {
        if (Model() != PanelModelLT560) dm.AddDataSet(Model());
        page = Build<PeripheralsPage>(PeripheralsPage::Entry());
        ASSERT_NE(page, nullptr);
        window = &host->window();
        ShowPage(3);
    }

    void SubPage(int index)
    {
        page->pageControl()->setCurrentIndex(index);
        Settle();
    }

    // Clicks the centre of a cell as the installer would. The scroll comes first because
    // cellRect() gives viewport coordinates, and a cell scrolled out of view would put the click
    // outside the viewport. Settle() then lets the page react before the caller checks anything.
    static void Click(DBGrid *grid, int row, int column)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->cellRect(row, column).center());
        Settle();
    }
    // Finds the column by its field, so the tests keep working when columns change places.
    static void Click(DBGrid *grid, int row, const char *field)
    {
        Click(grid, row, grid->columnOfField(QString::fromLatin1(field)));
    }

    QString Key(int keypad, const char *field) { return Value(dm.CDSet_Tastiere, keypad, field).toString(); }
    bool Flag(ds::Dataset &d, int recNo, const char *field) { return Value(d, recNo, field).toBool(); }

    // Has to stay declared before useDialogs, which is constructed from it: members are built in
    // order of declaration and destroyed in reverse.
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    PeripheralsPage *page = nullptr;
    QWidget *window = nullptr;
};

class PeripheralsPageGprsTest : public PeripheralsPageTest
{
  protected:
    int Model() const override { return 7; } // neither a GSM nor an IP module
    // The base SetUp() has skipped Open() because the model is not the LT560, so the page is built
    // here, once.
    void SetUp() override
    {
        PeripheralsPageTest::SetUp();
        Open();
    }
};

class PeripheralsPageEightKeypadsTest : public PeripheralsPageTest
{
  protected:
    int Model() const override { return 3; }
    void SetUp() override
    {
        PeripheralsPageTest::SetUp();
        Open();
    }
};

} // namespace

// Pins the object names, group boxes, titles and datasets that the other tests and the page's
// lookups by name rest on, then checks that moving a splitter redistributes the column widths.
TEST_F(PeripheralsPageTest, GridsCarryTheirNamesColumnsAndTitles)
{
    ASSERT_EQ(page->pageControl()->objectName(), "PageControl_Periferiche");
    EXPECT_EQ(page->pageControl()->widget(0)->objectName(), "TabSheet23");
    EXPECT_EQ(page->pageControl()->widget(1)->objectName(), "TabSheet26");
    EXPECT_TRUE(page->pageControl()->widget(0)->isAncestorOf(page->zoneExpansionsGrid()));
    EXPECT_TRUE(page->pageControl()->widget(1)->isAncestorOf(page->ledPanel()));
    // One row per grid. The titles stand in column order and their number must equal the grid's
    // column count, so a column added to a grid needs its title added here at the same position.
    struct Grid
    {
        const char *name;
        const char *group;
        QStringList titles;
        ds::Dataset *dataset;
    } grids[] = {
        {"DBGrid12", "GroupBox18", {"N°", "ETIQUETA", "HALIBITAR"}, &dm.CDSet_ExpIngressi},
        {"DBGrid13", "GroupBox20", {"N°", "ETIQUETA", "HALIBITAR"}, &dm.CDSet_ExpUscite},
        {"DBGrid14", "GroupBox58", {"N°", "ETIQUETA", "HALIBITAR"}, &dm.CDSet_ExpRadio},
        {"DBGrid41", "GroupBox63", {"N°", "ETIQUETA", "HALIBITAR"}, &dm.CDSet_ExpGSM},
        {"DBGrid42", "GroupBox123", {"N°", "ETIQUETA", "HALIBITAR"}, &dm.CDSet_ExpIP},
        {"DBGrid18",
         "GroupBox19",
         {"N°", "ETIQUETA", "HALIBITAR", "SONIDO TECLADO", "SONIDO ZONA RETARDADA", "SONIDO TIEMPO DE SALIDA",
          "CHIME", "T1", "T2"},
         &dm.CDSet_Tastiere},
        {"DBGrid17",
         "GroupBox21",
         {"N°", "ETIQUETA", "HALIBITAR", "SONIDO ZONA RETARDADA", "SONIDO TIEMPO DE SALIDA", "CHIME"},
         &dm.CDSet_Prese},
    };
    for (const Grid &g : grids) {
        SCOPED_TRACE(g.name);
        auto *grid = window->findChild<DBGrid *>(QString::fromLatin1(g.name));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->dataSet(), g.dataset);
        // Has to be an ASSERT: the loop below indexes both the titles and the columns up to this
        // count.
        ASSERT_EQ(grid->columnDefCount(), g.titles.size());
        for (int i = 0; i < g.titles.size(); ++i)
            EXPECT_EQ(grid->columnTitle(i), g.titles[i]) << i;
        // Column 0 holds the row number, which the installer must not type over.
        EXPECT_TRUE(grid->columnDef(0).readOnly);
        EXPECT_EQ(grid->tableModel()->rowCount(), g.dataset->recordCount());
        auto *box = window->findChild<QGroupBox *>(QString::fromLatin1(g.group));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isAncestorOf(grid));
    }
    // The third column of this grid is titled like the enable columns of its neighbours but is
    // bound to the module type, a text. That is why a click there opens a combo instead of
    // toggling a flag.
    EXPECT_EQ(window->findChild<DBGrid *>("DBGrid41")->fieldNameOf(2), "_GSM_NetworkType");
    // Both combos stay hidden until a click on a cell that takes a choice from a list.
    EXPECT_FALSE(page->keyCombo()->isVisible());
    EXPECT_FALSE(page->gsmCombo()->isVisible());
    EXPECT_EQ(page->keyCombo()->objectName(), "DBComboBox30");
    EXPECT_EQ(page->gsmCombo()->objectName(), "DBComboBox_Periferiche_ModuloGSM");
    for (const char *s : {"Splitter1", "Splitter3", "Splitter5", "Splitter6", "Splitter7", "Splitter16"})
        EXPECT_NE(window->findChild<QWidget *>(QString::fromLatin1(s)), nullptr) << s;

    // Dragging the sockets splitter spreads the sockets grid.
    SubPage(1);
    auto *splitter = window->findChild<QSplitter *>("Splitter1");
    DBGrid *sockets = page->socketsGrid();
    splitter->setSizes({900, 100});
    Settle();
    // Narrows a column first so that the grid has spare width to hand out. The width is then read
    // back instead of assuming 40, and the comparison below starts from what the grid really
    // applied.
    sockets->setColumnWidth(1, 40);
    const int before = sockets->columnWidth(1);
    // Emitted by hand because QSplitter::setSizes() does not send splitterMoved; only a moved
    // handle does.
    Q_EMIT splitter->splitterMoved(900, 1);
    EXPECT_GT(sockets->columnWidth(1), before) << "the spare width went to the columns";
}

// The panel's own keypad is the last one, number 3 on this model. It refuses key targets and
// cannot be disabled, while keypads 1 and 2 behave normally.
TEST_F(PeripheralsPageTest, ThePanelsOwnKeypadHasFixedKeysAndStaysEnabled)
{
    ASSERT_EQ(NumTastiere, 3);
    SubPage(1);
    DBGrid *g = page->keypadsGrid();

    // Keypad 3: no combo on its key cells, and a click on its enable cell leaves it checked.
    for (const char *key : {"_M1", "_M2"}) {
        Click(g, 2, key);
        EXPECT_FALSE(page->keyCombo()->isVisible()) << key;
    }
    ASSERT_TRUE(Flag(dm.CDSet_Tastiere, 3, "_Enable"));
    // A plain toggle would switch the flag off on the first click, and switching it off clears the
    // beeps, so _Sound1 is checked as well. The second round shows that repeating the click
    // changes nothing either.
    for (int i = 0; i < 2; ++i) {
        Click(g, 2, "_Enable");
        EXPECT_TRUE(Flag(dm.CDSet_Tastiere, 3, "_Enable"));
        EXPECT_TRUE(Flag(dm.CDSet_Tastiere, 3, "_Sound1")) << "its beeps stay";
    }
    // Keypads 1 and 2 open the combo.
    Click(g, 0, "_M1");
    EXPECT_TRUE(page->keyCombo()->isVisible());
    Click(g, 1, "_M2");
    EXPECT_TRUE(page->keyCombo()->isVisible());
    Click(g, 1, "_Nome");
    EXPECT_FALSE(page->keyCombo()->isVisible());

    // Crossed key cells: the cell is filled and crossed over its text. Keypad 1's framed cell, left
    // empty, holds only its size grip; keypad 3's holds the cross and none of "No configurada".
    Write(dm.CDSet_Tastiere, 1, "_M2", "");
    Settle();
    // Counts the nearly black pixels (lightness below 60 on a scale of 0 to 255) in the _M2 cell
    // of a row. This measures how much is drawn there without tying the test to the exact shape of
    // the cross.
    const auto dark = [&](int row) {
        const QImage shot = g->viewport()->grab(g->cellRect(row, g->columnOfField("_M2"))).toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y).lightness() < 60;
        return n;
    };
    const int crossed = dark(2);
    // A longer text than before: if it were painted under the cross, the number of dark pixels
    // would change and the equality below would fail.
    Write(dm.CDSet_Tastiere, 3, "_M2", "otro texto mas largo");
    Settle();
    EXPECT_EQ(dark(2), crossed) << "the text does not show through";
    EXPECT_TRUE(g->isCrossed(2, g->columnOfField("_M1"))) << "the pointer shows no entry over it";
    EXPECT_FALSE(g->isCrossed(0, g->columnOfField("_M1")));
    // The margin of 20 pixels keeps the check from passing on the few dark pixels that an empty
    // cell may hold.
    EXPECT_GT(crossed, dark(0) + 20);
}

// Follows the coupling between _Enable and the _Sound fields in both directions, on keypads with
// four beeps and on sockets with three.
TEST_F(PeripheralsPageTest, EnableAndBeepClicksKeepEachOtherInStep)
{
    SubPage(1);
    DBGrid *keys = page->keypadsGrid();
    DBGrid *sockets = page->socketsGrid();
    ds::Dataset &k = dm.CDSet_Tastiere;
    ds::Dataset &s = dm.CDSet_Prese;
    // Packs the beep flags of a record into a string, _Sound1 first: "0100" means that only
    // _Sound2 is on. The count is 4 for keypads and 3 for sockets. The temporary field name lives
    // until Flag() returns, so passing its c_str() is valid.
    const auto beeps = [&](ds::Dataset &d, int row, int count) {
        QString t;
        for (int j = 1; j <= count; ++j)
            t += Flag(d, row, ("_Sound" + std::to_string(j)).c_str()) ? '1' : '0';
        return t;
    };

    // A beep on a disabled keypad whose first beep is off enables it.
    ASSERT_FALSE(Flag(k, 1, "_Enable"));
    Click(keys, 0, "_Sound2");
    EXPECT_TRUE(Flag(k, 1, "_Enable"));
    EXPECT_EQ(beeps(k, 1, 4), "0100");
    // Unchecking an enabled keypad clears its four beeps and the enable flag.
    for (const char *f : {"_Sound1", "_Sound3", "_Sound4"})
        Click(keys, 0, f);
    EXPECT_EQ(beeps(k, 1, 4), "1111");
    // Relies on the three beep clicks above having left _Enable on. Had one of them switched it
    // off, this click would check the flag and the beeps would stay "1111".
    Click(keys, 0, "_Enable");
    EXPECT_FALSE(Flag(k, 1, "_Enable"));
    EXPECT_EQ(beeps(k, 1, 4), "0000");
    // Checking an enable flag clears nothing; a beep click on a row whose first beep is on toggles
    // only the beep.
    Click(keys, 1, "_Enable");
    EXPECT_TRUE(Flag(k, 2, "_Enable"));
    // Sets one beep on keypad 2 so that the uncheck that follows has something to clear.
    Click(keys, 1, "_Sound1");
    Click(keys, 1, "_Enable");
    EXPECT_EQ(beeps(k, 2, 4), "0000");
    EXPECT_FALSE(Flag(k, 2, "_Enable"));

    // Sockets: the same coupling on three beeps, socket 3 (the keypad count's position) included.
    Click(sockets, 2, "_Sound3");
    EXPECT_TRUE(Flag(s, 3, "_Enable"));
    Click(sockets, 2, "_Sound2");
    EXPECT_EQ(beeps(s, 3, 3), "011");
    Click(sockets, 2, "_Enable");
    EXPECT_FALSE(Flag(s, 3, "_Enable"));
    EXPECT_EQ(beeps(s, 3, 3), "000");
    // The click handlers have to post what they edit; a dataset left in edit state would hold a
    // change that is not yet stored.
    EXPECT_EQ(k.state(), ds::DatasetState::Browse);
    EXPECT_EQ(s.state(), ds::DatasetState::Browse);

    // Expansion grids toggle their enable flag.
    SubPage(0);
    Click(page->outputExpansionsGrid(), 1, "_Enable");
    EXPECT_TRUE(Flag(dm.CDSet_ExpUscite, 2, "_Enable"));
    Click(page->outputExpansionsGrid(), 1, "_Enable");
    EXPECT_FALSE(Flag(dm.CDSet_ExpUscite, 2, "_Enable"));
}

// Follows one key target through its life: offered, chosen, withheld from the other keys, and kept
// when the combo is left without a choice.
TEST_F(PeripheralsPageTest, KeyCellsOfferTheTargetsNoKeyUsesYet)
{
    // LT560: zones 3..10 (1 and 2 are on the board), outputs 3..14; the new installation's outputs
    // have blank names and are not offered.
    ASSERT_EQ(NumZoneCentrale, 2);
    ASSERT_EQ(NumZoneSistema, 10);
    QStringList list;
    EXPECT_EQ(page->GetListM1M2(list),
              (QStringList{"No configurada", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Output 2 lies below the offered range 3..14 and must stay out of the list although it now
    // has a name. Outputs 3 and 14 are the two ends of the range and must both appear.
    Write(dm.CDSet_Uscite, 2, "_Nome", "SALIDA PLACA");
    Write(dm.CDSet_Uscite, 3, "_Nome", "LUZ");
    Write(dm.CDSet_Uscite, 14, "_Nome", "SIRENA");

    SubPage(1);
    DBGrid *g = page->keypadsGrid();
    Click(g, 0, "_M1");
    ASSERT_TRUE(page->keyCombo()->isVisible());
    EXPECT_EQ(page->keyCombo()->items(),
              (QStringList{"No configurada", "3", "4", "5", "6", "7", "8", "9", "10", "LUZ", "SIRENA"}));
    // Emitting activated() stands for the installer's pick. The handler receives an index, so the
    // text is looked up in the list as it is offered now, after the used targets have been
    // removed.
    Q_EMIT page->keyCombo()->activated(page->keyCombo()->findText("4"));
    Settle();
    EXPECT_EQ(Key(1, "_M1"), "4");
    EXPECT_EQ(dm.CDSet_Tastiere.state(), ds::DatasetState::Browse);
    EXPECT_FALSE(page->keyCombo()->isVisible());

    // Taken: not offered to any other key; the key's own cell offers it after "No configurada".
    Click(g, 1, "_M2");
    EXPECT_FALSE(page->keyCombo()->items().contains("4"));
    Click(g, 0, "_M2");
    EXPECT_FALSE(page->keyCombo()->items().contains("4"));
    Click(g, 0, "_M1");
    // The key's current target is put right behind "No configurada" and the free ones follow, so
    // "4" comes before "3" here.
    EXPECT_EQ(page->keyCombo()->items().mid(0, 3), (QStringList{"No configurada", "4", "3"}));
    EXPECT_EQ(page->keyCombo()->currentText(), "4");

    // Opening the cell and leaving it without a choice keeps the key.
    Q_EMIT page->keyCombo()->mouseLeft();
    Settle();
    EXPECT_FALSE(page->keyCombo()->isVisible());
    EXPECT_EQ(Key(1, "_M1"), "4");
    // The same for a text that names nothing any more.
    Write(dm.CDSet_Tastiere, 2, "_M2", "ZONA BORRADA");
    Click(g, 1, "_M2");
    ASSERT_TRUE(page->keyCombo()->isVisible());
    EXPECT_EQ(page->keyCombo()->items().mid(0, 2), (QStringList{"No configurada", "ZONA BORRADA"}));
    Q_EMIT page->keyCombo()->mouseLeft();
    Settle();
    EXPECT_EQ(Key(2, "_M2"), "ZONA BORRADA");
    // True means that some key already uses the target: keypad 1 holds "4" in _M1, and no key
    // holds "5".
    EXPECT_TRUE(page->TestKeyM1M2("4"));
    EXPECT_FALSE(page->TestKeyM1M2("5"));
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 1) << "the key lookups read zones on clones";
}

TEST_F(PeripheralsPageTest, GsmComboOffersTheModules)
{
    DBGrid *g = page->gsmGrid();
    Click(g, 0, "_GSM_NetworkType");
    ASSERT_TRUE(page->gsmCombo()->isVisible());
    EXPECT_EQ(page->gsmCombo()->items(), GsmModuleList().items());
    EXPECT_EQ(page->gsmCombo()->currentText(), "OFF");
    // Index 2 is the third entry of the module list, the one that reads "Z3G" in the check below.
    Q_EMIT page->gsmCombo()->activated(2);
    Settle();
    EXPECT_EQ(Value(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(), "Z3G");
    EXPECT_EQ(dm.CDSet_ExpGSM.state(), ds::DatasetState::Browse);
    Click(g, 0, "_Nome");
    EXPECT_FALSE(page->gsmCombo()->isVisible());
}

// The LED dataset shows the rows of the current socket, so the same record number means a
// different LED row after the socket changes.
TEST_F(PeripheralsPageTest, LedRowsAndLabelFollowTheCurrentSocket)
{
    SubPage(1);
    Write(dm.CDSet_Prese, 3, "_Nome", "PUERTA GARAJE");
    DBGrid *sockets = page->socketsGrid();
    LedRowsPanel *leds = page->ledPanel();
    EXPECT_EQ(leds->objectName(), "DBCtrlGrid1");
    // An ASSERT because the checks below index into the rows. Rows count from 0 and LEDs from 1:
    // ledBox(1, 4) is the box for field _Led4 of record 2.
    ASSERT_EQ(leds->panelCount(), NumLedPrese);
    EXPECT_EQ(leds->nameLabel(1)->text(), "PARCIAL 2");
    EXPECT_EQ(leds->ledBox(0, 1)->objectName(), "DBCheckBox118");
    EXPECT_EQ(leds->ledBox(0, 4)->objectName(), "DBCheckBox121");

    Click(sockets, 2, "_Nome");
    EXPECT_EQ(page->socketLabel()->text(), "PUERTA GARAJE");
    leds->ledBox(1, 4)->click();
    Settle();
    // Makes socket 3 current before reading, since Flag() on the LED dataset sees the rows of
    // whichever socket is current.
    dm.CDSet_Prese.setRecNo(3);
    EXPECT_TRUE(Flag(dm.CDSet_Leds, 2, "_Led4"));
    EXPECT_EQ(dm.CDSet_Leds.state(), ds::DatasetState::Browse);
    dm.CDSet_Prese.setRecNo(1);
    EXPECT_FALSE(Flag(dm.CDSet_Leds, 2, "_Led4")) << "socket 1's LED rows are its own";

    Click(sockets, 0, "_Nome");
    EXPECT_EQ(page->socketLabel()->text(), "Tec RFID 1");
    EXPECT_FALSE(leds->ledBox(1, 4)->isChecked());
    Click(sockets, 2, "_Nome");
    EXPECT_TRUE(leds->ledBox(1, 4)->isChecked());
    EXPECT_EQ(LedRowsPanel::LedColor(3), QColor(255, 128, 0));
}

// This model has no GSM or IP record, so the clicked cell does not exist. The click must neither
// open the combo nor append a row.
TEST_F(PeripheralsPageGprsTest, ClickingAnEmptyGridChangesNothing)
{
    ASSERT_EQ(dm.CDSet_ExpGSM.recordCount(), 0);
    SubPage(0);
    Click(page->gsmGrid(), 0, 2);
    Click(page->ipGrid(), 0, 2);
    EXPECT_FALSE(page->gsmCombo()->isVisible());
    EXPECT_EQ(dm.CDSet_ExpGSM.recordCount(), 0);
    EXPECT_EQ(dm.CDSet_ExpIP.recordCount(), 0);
}

// Keypad 3, fixed on the LT560, takes a key target here, and keypad 8 does not: the fixed keypad
// follows NumTastiere and is not a constant number.
TEST_F(PeripheralsPageEightKeypadsTest, TheEighthKeypadIsThePanelsOwn)
{
    ASSERT_EQ(NumTastiere, 8);
    SubPage(1);
    Click(page->keypadsGrid(), 2, "_M1");
    EXPECT_TRUE(page->keyCombo()->isVisible());
    Click(page->keypadsGrid(), 7, "_M1");
    EXPECT_FALSE(page->keyCombo()->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The page's script against the panel emulator.

TEST_F(PeripheralsPageTest, ThePagesScriptWritesWhatThePageChoseAndReadsItBack)
{
    // The order matters: the emulator is configured from the registry, so the sections have to be
    // registered first.
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    const std::vector<uint8_t> script = *lnk::TransferScript(3, link.State());
    EXPECT_EQ(script, (std::vector<uint8_t>{0, 1, 2, lnk::kStepEnd}));
    Write(dm.CDSet_Uscite, 5, "_Nome", "LUZ");

    SubPage(1);
    DBGrid *g = page->keypadsGrid();
    Click(g, 1, "_M1");
    ASSERT_TRUE(page->keyCombo()->isVisible());
    Q_EMIT page->keyCombo()->activated(page->keyCombo()->findText("LUZ"));
    Settle();
    Click(g, 1, "_Sound4"); // enables keypad 2 too
    SubPage(0);
    Click(page->outputExpansionsGrid(), 2, "_Enable");

    ASSERT_EQ(Run(3, true), lnk::kStepEnd);
    EXPECT_EQ(view.messages, QStringList{"Operación exitosa"});
    const auto requests = panel.Requests();
    // One request for step 0, seven for step 1 and two for step 2. That makes indexes 8 and 9 the
    // two parts of step 2 that are examined next.
    ASSERT_EQ(requests.size(), 1u + 7u + 2u);
    EXPECT_TRUE(requests[8].IsWrite());
    EXPECT_EQ(requests[8].Step(), 2);
    EXPECT_EQ(requests[9].Part(), 1);
    // Keypads 2 and 3 enabled; keypad 2's chime (bit 3) and keypad 3's own beeps; output expansion 3.
    EXPECT_EQ(emu::HexText(panel.Part(2, 0)),
              emu::HexText(emu::Image("00 00 00 00 00 00 00 04 00 00 00 06 08 F0", 64, 0x00)));
    // Two bytes per keypad, _M1 then _M2, so the third byte is keypad 2's _M1. A zone is stored as
    // its number and an output as 0x80 plus its number: LUZ is output 5, hence 85.
    EXPECT_EQ(emu::HexText(panel.Part(2, 1)), emu::HexText(emu::Image("00 00 85", 64, 0x00)));

    // The panel's image changed behind the tool's back, then the page is read.
    panel.SetPart(2, 1, emu::Image("03 00 85 04", 64, 0x00));
    // Byte 11 drops from 06 to 04, which leaves keypad 3 enabled and switches keypad 2 off. Byte 0
    // becomes 01, and the GSM row then reads "ZGPRS".
    panel.SetPart(2, 0, emu::Image("01 00 00 00 00 00 00 00 00 00 00 04", 64, 0x00));
    panel.ClearRequests();
    // Starts a new record of messages, so the check after the read does not also find the message
    // of the write.
    view = emu::RecordingView();
    // Parks the dataset on keypad 2 so that the test can show, further down, that reading the
    // panel does not move the current row.
    dm.CDSet_Tastiere.setRecNo(2);
    ASSERT_EQ(Run(3), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(view.messages, QStringList{"Operación exitosa"});
    EXPECT_EQ(Value(dm.CDSet_Tastiere, 1, "_M1").toString(), "3");
    EXPECT_EQ(Value(dm.CDSet_Tastiere, 2, "_M1").toString(), "LUZ");
    EXPECT_EQ(Value(dm.CDSet_Tastiere, 2, "_M2").toString(), "4");
    EXPECT_FALSE(Value(dm.CDSet_Tastiere, 2, "_Enable").toBool());
    EXPECT_EQ(Value(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(), "ZGPRS");
    EXPECT_EQ(dm.CDSet_Tastiere.recNo(), 2);
    // Checks the grid's model as well as the dataset: the value read from the panel must reach
    // what the installer sees.
    const int m1 = g->columnOfField("_M1");
    EXPECT_EQ(g->tableModel()->data(g->tableModel()->index(0, m1)).toString(), "3");
}

// ---------------------------------------------------------------------------------------------
// Screenshots

TEST_F(PeripheralsPageTest, ScreenshotsOfASeededInstallation)
{
    Write(dm.CDSet_ExpIngressi, 1, "_Enable", true);
    Write(dm.CDSet_ExpUscite, 2, "_Enable", true);
    Write(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType", "ZGPRS");
    Write(dm.CDSet_Uscite, 3, "_Nome", "LUZ JARDIN");
    Write(dm.CDSet_Tastiere, 1, "_Nome", "Teclado ENTRADA");
    Write(dm.CDSet_Tastiere, 1, "_Enable", true);
    Write(dm.CDSet_Tastiere, 1, "_Sound1", true);
    Write(dm.CDSet_Tastiere, 1, "_M1", "5");
    Write(dm.CDSet_Tastiere, 1, "_M2", "LUZ JARDIN");
    Write(dm.CDSet_Prese, 2, "_Enable", true);
    Write(dm.CDSet_Prese, 2, "_Sound3", true);
    // The LED rows belong to the current socket, so socket 2 has to be current before the two
    // writes below.
    dm.CDSet_Prese.setRecNo(2);
    Write(dm.CDSet_Leds, 1, "_Led1", true);
    Write(dm.CDSet_Leds, 3, "_Led3", true);
    Settle();
    SubPage(0);
    // The test checks that a screenshot was produced; it does not compare the picture with a
    // stored one.
    EXPECT_FALSE(Screenshot("peripherals_expansion").isEmpty());
    SubPage(1);
    EXPECT_FALSE(Screenshot("peripherals_teclados").isEmpty());
}
