// The INALAMBRICO page over a real data module: its sub-pages and their filters, the type combos
// (what a chosen type writes, that type 0 resets and posts at once, that no zone changes), the cells
// by type, the option panels and the fields they write, the page's script against the panel
// emulator, and screenshots; on an LT560 installation (120 radio slots) and a 112-slot model.
#include "emulator/hexbytes.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/radio/radiopage.h"
#include "ui/pages/radio/radiopanels.h"
#include "ui/pages/radio/radioslots.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/support/pagefixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

namespace {

// The same number selects the page in the window and names its transfer script in Run() and
// TransferScript().
constexpr int kRadioPage = 8;

// Looks a slot up by _ID on a clone, because record numbers shift with the filter of the shown
// sub-page; slots outside that filter can be read too. A missing slot gives an invalid QVariant,
// which converts to 0, false or an empty string, so an expectation of such a value does not prove
// that the slot exists.
QVariant Slot(TDM &dm, int id, const char *field)
{
    auto c = dm.CDSet_DeviceRadio560.clone(false);
    if (!c->locate(QStringLiteral("_ID"), id)) return {};
    return c->fieldByName(QString::fromLatin1(field)).value();
}

// Edits and posts on a clone, leaving the page's current row alone. A failed locate ends this
// helper but not the calling test, which goes on with the failure recorded.
void SetSlot(TDM &dm, int id, const char *field, const QVariant &value)
{
    auto c = dm.CDSet_DeviceRadio560.clone(false);
    ASSERT_TRUE(c->locate(QStringLiteral("_ID"), id));
    c->edit();
    c->fieldByName(QString::fromLatin1(field)).setValue(value);
    c->post();
}

// Zones are addressed by record number, counted from 1, unlike the radio slots above.
QString ZoneType(TDM &dm, int zone)
{
    auto c = dm.CDSet_Ingressi.clone(false);
    c->setRecNo(zone);
    return c->fieldByName(QStringLiteral("_TipoIngresso")).asString();
}

class RadioPageTest : public PageFixture
{
  protected:
    // Opens the page for the LT560 alone; a fixture with another model calls Open() itself after
    // this, so the page is built once.
    void SetUp() override
    {
        PageFixture::SetUp();
        if (!HasFatalFailure() && Model() == PanelModelLT560) Open();
    }
    virtual int Model() const { return PanelModelLT560; }

    void Open()
    {
        if (Model() != PanelModelLT560) dm.AddDataSet(Model());
        page = Build<RadioPage>(RadioPage::Entry());
        ASSERT_NE(page, nullptr);
        SetMainWindowTexts(&host->window());
        ShowPage(kRadioPage);
        // Tells the page that it is now shown, which applies the filter of the current sub-page.
        // Without a filter the grid's rows would not be one kind's slots, and the row numbers used
        // in these tests would point elsewhere.
        page->shown(kRadioPage);
        Settle();
    }

    // What the main window does when the installer moves to sub-page `index`.
    void SubPage(int index)
    {
        page->pageControl()->setCurrentIndex(index);
        page->subPageChanged(page->pageControl(), index);
        Settle();
    }

    // 0 is remotes, 1 sirens, 2 keypads; typeCombo() uses the same numbering. The index is not
    // checked.
    DBGrid *Grid(int subPage) const
    {
        DBGrid *grids[] = {page->remotesGrid(), page->sirensGrid(), page->keypadsGrid()};
        return grids[subPage];
    }

    // Scrolls first, since a slot far down the list, such as row 39 of the remotes, may lie
    // outside the viewport where the click would miss it.
    static void Click(DBGrid *grid, int row, const char *field)
    {
        const int column = grid->columnOfField(QString::fromLatin1(field));
        grid->scrollTo(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->cellRect(row, column).center());
        Settle();
    }

    // Chooses a type for the slot in row `row` of the sub-page's grid, as the installer does.
    void ChooseType(int subPage, int row, const QString &type)
    {
        SubPage(subPage);
        Click(Grid(subPage), row, "_NomeDevice");
        InPlaceCombo *combo = page->typeCombo(subPage);
        ASSERT_TRUE(combo->isVisible());
        const int index = combo->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        Q_EMIT combo->activated(index);
        Settle();
    }

    // Searches the whole window by object name. A missing widget is recorded as a failure but null
    // is still returned, so a caller must test the pointer before using it if the test is to
    // continue.
    template <class W> W *Find(const char *name) const
    {
        W *w = host->window().findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Gives the name of the option panel in front, or an empty string when there is none.
    QString Front() const
    {
        return page->panels()->front() ? page->panels()->front()->objectName() : QString();
    }

    RadioPage *page = nullptr;
};

class RadioPage112Test : public RadioPageTest
{
  protected:
    int Model() const override { return 3; }
    // The base SetUp() leaves the page closed for this model, so it is opened here.
    void SetUp() override
    {
        RadioPageTest::SetUp();
        Open();
    }
};

} // namespace

TEST_F(RadioPageTest, SubPagesCarryTheirGridsAndFilters)
{
    QTabWidget *tabs = page->pageControl();
    ASSERT_EQ(tabs->objectName(), "PageControl2");
    EXPECT_EQ(tabs->tabText(0), "MANDOS");
    auto *splitter = Find<QSplitter>("Splitter20");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), tabs);
    EXPECT_EQ(splitter->widget(1), page->optionArea());
    EXPECT_EQ(page->optionArea()->objectName(), "GroupBox17");

    // One row per sub-page. Each kind's slots lie in two separate ranges of _ID: the remotes take
    // 1..20 and 61..80, which makes 40 rows with _ID 1 in the first and 80 in the last.
    struct
    {
        const char *sheet, *grid, *combo;
        QStringList titles;
        // Compared as text, so spacing counts, including the two spaces before "or" in the
        // remotes' filter.
        const char *filter;
        int count, firstId, lastId;
    } subPages[] = {
        {"TabSheet46",
         "DBGrid9",
         "DBComboBoxWireless560_Telecomandi",
         {"", "NOMBRE", "TIPO", "CODIGO"},
         "_ID >= 1 and _ID <= 20  or _ID >= 61 and _ID <= 80",
         40,
         1,
         80},
        {"TabSheet47",
         "DBGrid47",
         "DBComboBoxWireless560_Sirene",
         {"", "NOMBRE", "TIPO", "CODIGO"},
         "_ID >= 21 and _ID <= 24 or _ID >= 81 and _ID <= 84",
         8,
         21,
         84},
        {"TabSheet18",
         "DBGrid8",
         "DBComboBoxWireless560_Tastiere",
         {"N°", "NOMBRE", "TIPO", "CODIGO"},
         "_ID >= 57 and _ID <= 60 or _ID >= 117 and _ID <= 120",
         8,
         57,
         120},
    };
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    for (int i = 0; i < 3; ++i) {
        const auto &s = subPages[i];
        SCOPED_TRACE(s.grid);
        SubPage(i);
        DBGrid *g = Grid(i);
        EXPECT_EQ(tabs->widget(i)->objectName(), s.sheet);
        EXPECT_EQ(g->objectName(), s.grid);
        EXPECT_TRUE(tabs->widget(i)->isAncestorOf(g));
        EXPECT_EQ(page->typeCombo(i)->objectName(), s.combo);
        QStringList titles, fields;
        for (int c = 0; c < g->columnDefCount(); ++c) {
            titles << g->columnTitle(c);
            fields << g->fieldNameOf(c);
        }
        EXPECT_EQ(titles, s.titles);
        EXPECT_EQ(fields, (QStringList{"_N", "_Nome", "_NomeDevice", "_ID_Radio"}));
        EXPECT_TRUE(radio.filtered());
        EXPECT_EQ(radio.filterText(), s.filter);
        EXPECT_EQ(g->tableModel()->rowCount(), s.count);
        EXPECT_EQ(g->tableModel()->value(0, "_ID").toInt(), s.firstId);
        EXPECT_EQ(g->tableModel()->value(s.count - 1, "_ID").toInt(), s.lastId);
        // _N is the position within the kind, not the _ID: the last remote shows 40 while its _ID
        // is 80.
        EXPECT_EQ(g->tableModel()->value(s.count - 1, "_N").toInt(), s.count);
        EXPECT_EQ(Front(), "Panel_Blank") << "a sub-page change shows the empty panel";
    }
    // Another page (the phones page) raises the empty panel by name.
    SetSlot(dm, 58, "_Tipo", 10);
    Click(Grid(2), 1, "_Nome");
    ASSERT_EQ(Front(), "Panel_HKWR560");
    // A plain QWidget::raise() from outside, without any call to the page. The option area has to
    // notice it, report the new front panel and hide the previous one.
    Find<QWidget>("Panel_Blank")->raise();
    EXPECT_EQ(Front(), "Panel_Blank");
    EXPECT_FALSE(Find<QWidget>("Panel_HKWR560")->isVisibleTo(page->optionArea()));

    // Another page's filter (the zones page shows the sensors); showing this page puts the shown
    // sub-page's filter back.
    SetRadioFilter(radio, RadioKind::Sensor);
    // The sensors are what the other kinds leave of the 120 slots: 120 - 40 - 8 - 8 = 64.
    EXPECT_EQ(radio.recordCount(), 64);
    page->shown(kRadioPage);
    EXPECT_EQ(radio.filterText(), subPages[2].filter);
    EXPECT_EQ(radio.recordCount(), 8);
}

TEST_F(RadioPageTest, ChoosingATypeFillsTheSlotAndLeavesTheZonesAlone)
{
    // Zone 25 has the same number as the remote chosen next, so a handler that wrongly typed the
    // zone of that number would be caught here.
    const QString before = ZoneType(dm, 25);
    ChooseType(0, 24, "HD560"); // remote 25 is the slot with _ID 65
    EXPECT_EQ(Slot(dm, 65, "_Tipo").toInt(), 4);
    EXPECT_EQ(Slot(dm, 65, "_NomeDevice").toString(), "HD560");
    // A new slot gets its type number as identifier, in ten hexadecimal digits: 4 for the HD560, 8
    // for the HJR560 and A for type 10, the HKWR560.
    EXPECT_EQ(Slot(dm, 65, "_ID_Radio").toString(), "0000000004");
    // The default name joins the type and the position within the kind, 25, not the _ID, 65.
    EXPECT_EQ(Slot(dm, 65, "_Nome").toString(), "HD560-25");
    EXPECT_EQ(Slot(dm, 65, "_RemCrt_OutT1").toInt(), 1) << "the default options";
    EXPECT_EQ(dm.CDSet_DeviceRadio560.state(), ds::DatasetState::Browse);
    EXPECT_EQ(ZoneType(dm, 25), before) << "only a sensor types its zone";
    EXPECT_FALSE(page->typeCombo(0)->isVisible());
    EXPECT_EQ(Front(), "Panel_HD");
    EXPECT_EQ(page->optionArea()->title(), "HD560-25  65");

    // Sirens 1..4 have _ID 21..24 and siren 5 starts the second range at 81, so row 5 is _ID 82.
    ChooseType(1, 5, "HJR560"); // siren 6, _ID 82
    EXPECT_EQ(Slot(dm, 82, "_ID_Radio").toString(), "0000000008");
    EXPECT_EQ(Slot(dm, 82, "_Nome").toString(), "HJR560-6");
    EXPECT_EQ(Front(), "Panel_HJR");
    ChooseType(2, 1, "HKWR560"); // keypad 2, _ID 58
    EXPECT_EQ(Slot(dm, 58, "_ID_Radio").toString(), "000000000A");
    EXPECT_EQ(Slot(dm, 58, "_Nome").toString(), "HKWR560-2");
    EXPECT_EQ(Front(), "Panel_HKWR560");
    // Compares zones 2 and 6 with the type zone 25 had at the start, which relies on these zones
    // beginning with the same type.
    for (int zone : {2, 6})
        EXPECT_EQ(ZoneType(dm, zone), before);

    // No type: the slot is reset and posted at once.
    SetSlot(dm, 58, "_In1", 3);
    SetSlot(dm, 58, "_Input1", "ZONA 3 (Tecla 2)");
    SetSlot(dm, 58, "_RemCrt_Switch", 9);
    ChooseType(2, 1, "");
    EXPECT_EQ(dm.CDSet_DeviceRadio560.state(), ds::DatasetState::Browse);
    EXPECT_EQ(Slot(dm, 58, "_Tipo").toInt(), 0);
    EXPECT_EQ(Slot(dm, 58, "_Nome").toString(), "");
    EXPECT_EQ(Slot(dm, 58, "_NomeDevice").toString(), "");
    EXPECT_EQ(Slot(dm, 58, "_ID_Radio").toString(), "0000000000");
    EXPECT_EQ(Slot(dm, 58, "_In1").toInt(), 0);
    EXPECT_EQ(Slot(dm, 58, "_Input1").toString(), "");
    // The reset restores defaults, and those are not zero everywhere: _RemCrt_Switch goes back
    // from 9 to 5 and _Batt reads 14.
    EXPECT_EQ(Slot(dm, 58, "_RemCrt_Switch").toInt(), 5);
    EXPECT_EQ(Slot(dm, 58, "_Batt").toInt(), 14);
    EXPECT_EQ(Front(), "Panel_Blank");
}

TEST_F(RadioPageTest, LeavingATypeComboWithoutAChoiceKeepsTheSlot)
{
    // A type the panel reported that this kind's list does not hold.
    SetSlot(dm, 3, "_Tipo", 3);
    SetSlot(dm, 3, "_NomeDevice", "HC560");
    SetSlot(dm, 3, "_Nome", "PUERTA");
    SubPage(0);
    Click(Grid(0), 2, "_NomeDevice");
    InPlaceCombo *combo = page->typeCombo(0);
    ASSERT_TRUE(combo->isVisible());
    // The slot's own type is inserted after the blank entry although this kind's list lacks it.
    // Otherwise the combo could not show the current value, and leaving it might change the slot.
    EXPECT_EQ(combo->items(), (QStringList{"", "HC560", "HD560"}));
    Q_EMIT combo->mouseLeft();
    Settle();
    EXPECT_EQ(Slot(dm, 3, "_NomeDevice").toString(), "HC560");
    EXPECT_EQ(Slot(dm, 3, "_Nome").toString(), "PUERTA");
    EXPECT_EQ(Front(), "Panel_Blank") << "a sensor's panel is not on this page";
}

TEST_F(RadioPageTest, NameAndIdentifierAreTypedOnlyOnATypedSlot)
{
    SetSlot(dm, 2, "_Tipo", 4);
    SetSlot(dm, 2, "_NomeDevice", "HD560");
    SubPage(0);
    DBGrid *g = Grid(0);
    // Reads the model's editable flag for a cell, without opening an editor.
    const auto editable = [g](int row, const char *field) {
        const QModelIndex i = g->tableModel()->index(row, g->columnOfField(QString::fromLatin1(field)));
        return bool(g->tableModel()->flags(i) & Qt::ItemIsEditable);
    };
    Click(g, 0, "_Nome");
    EXPECT_FALSE(editable(0, "_Nome"));
    Click(g, 0, "_ID_Radio");
    EXPECT_FALSE(editable(0, "_ID_Radio"));
    EXPECT_TRUE(g->isCrossed(0, g->columnOfField("_ID_Radio"))) << "no type: the identifier is crossed";
    // The type is chosen from the combo, so a click there starts no text editing, while a click on
    // the identifier of the same typed slot opens its editor at once.
    Click(g, 1, "_NomeDevice");
    EXPECT_FALSE(g->cellEditing());
    Click(g, 1, "_ID_Radio");
    EXPECT_TRUE(g->cellEditing());
    EXPECT_FALSE(g->isCrossed(1, g->columnOfField("_ID_Radio")));

    // Types into a cell of row 1 as the installer would: the grid takes the focus so that F2
    // reaches it, and the editor is then the application's focus widget. The old text is removed
    // before the keys are sent, and Enter posts.
    const auto type = [&](const char *field, const QString &keys) {
        Click(g, 1, field);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr) << field;
        if (!editor) return;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    };
    // Twelve characters are typed; "G" and "-" are rejected, and the ten that remain fill the
    // identifier exactly.
    type("_ID_Radio", "12G-ab34f5c6");
    EXPECT_EQ(Slot(dm, 2, "_ID_Radio").toString(), "12AB34F5C6") << "only hex digits, in upper case";
    EXPECT_EQ(dm.CDSet_DeviceRadio560.state(), ds::DatasetState::Browse) << "Enter posts";
    type("_Nome", "hd560-2b");
    EXPECT_EQ(Slot(dm, 2, "_Nome").toString(), "HD560-2B");
}

TEST_F(RadioPageTest, OptionPanelsWriteTheFieldsOfTheirSlot)
{
    ChooseType(0, 2, "HD560"); // remote 3
    const auto click = [&](const char *name) {
        if (auto *c = Find<QCheckBox>(name)) c->click();
        Settle();
    };
    // The boxes mix fields that start on with fields that start off, so both directions of the
    // toggle are covered. The starting value is the default that choosing the type has written.
    const struct
    {
        const char *box, *field;
        bool before;
    } checks[] = {
        {"DBCheckBox100", "_RemCrt_PanicOn", false},
        {"DBCheckBox101", "_RemCrt_PanicOff", false},
        {"DBCheckBox_RemCrt_T2_Led3", "_RemCrt_T2_Led3", true},
        {"DBCheckBox_RemCrt_T4P7", "_RemCrt_T4P7", false},
        {"DBCheckBox_RemCrt_T1P1", "_RemCrt_T1P1", true},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.box);
        ASSERT_EQ(Slot(dm, 3, c.field).toBool(), c.before);
        click(c.box);
        EXPECT_EQ(Slot(dm, 3, c.field).toBool(), !c.before);
        EXPECT_EQ(dm.CDSet_DeviceRadio560.state(), ds::DatasetState::Browse);
    }
    EXPECT_EQ(Slot(dm, 4, "_RemCrt_PanicOn").toBool(), false) << "the current slot only";

    // The stored value is the position of the chosen button, counted from 0.
    const struct
    {
        const char *group, *field;
        int item;
    } groups[] = {{"DBRadioGroup8", "_RemCrt_ONOFF_OUT1", 3},
                  {"DBRadioGroup15", "_RemCrt_ONOFF_OUT4", 0},
                  {"DBRadioGroup11", "_RemCrt_ONOFF_PRG2", 2},
                  {"DBRadioGroup14", "_RemCrt_ONOFF_PRG4", 1}};
    for (const auto &r : groups) {
        SCOPED_TRACE(r.group);
        auto *g = Find<DBRadioGroup>(r.group);
        ASSERT_NE(g, nullptr);
        // Qt returns the buttons in the order in which they were added to the group, and the test
        // uses that order as the item number.
        const auto buttons = g->findChildren<QRadioButton *>();
        ASSERT_GT(buttons.size(), r.item);
        buttons[r.item]->click();
        Settle();
        EXPECT_EQ(Slot(dm, 3, r.field).toInt(), r.item);
        EXPECT_EQ(dm.CDSet_DeviceRadio560.state(), ds::DatasetState::Browse);
    }

    const struct
    {
        const char *lookup, *field;
        int key;
    } lookups[] = {{"DBLookupComboBox13", "_RemCrt_OutT3", 7},
                   {"DBLookupComboBox_RemCrt_User", "_RemCrt_User", 12}};
    for (const auto &l : lookups) {
        SCOPED_TRACE(l.lookup);
        auto *box = Find<DBLookupComboBox>(l.lookup);
        ASSERT_NE(box, nullptr);
        // The list position and the stored key differ in meaning: the box is searched by key and
        // activated by position, and the slot must receive the key.
        const int index = box->findData(l.key);
        ASSERT_GE(index, 0);
        Q_EMIT box->activated(index);
        Settle();
        EXPECT_EQ(Slot(dm, 3, l.field).toInt(), l.key);
    }

    // Partitions 5..8 are hidden by an opened installation, as on the panel's own models.
    auto *upper = Find<QGroupBox>("GroupBoxParzWireless2");
    ASSERT_NE(upper, nullptr);
    // Still visible because Open() does not call installationOpened(); the call below is what
    // hides the upper partitions.
    EXPECT_TRUE(upper->isVisibleTo(page->optionArea()));
    page->installationOpened();
    EXPECT_FALSE(upper->isVisibleTo(page->optionArea()));

    // The siren's and the keypad's own boxes, and the keypad's scenarios.
    ChooseType(1, 0, "HJR560");
    // The first siren is _ID 21. The box starts checked by default, so one click switches the
    // tamper option off.
    click("DBCheckBox123");
    EXPECT_FALSE(Slot(dm, 21, "_RemCrt_Tamper").toBool());
    ChooseType(2, 0, "HKWR560");
    click("DBCheckBox132");
    click("DBCheckBox137");
    EXPECT_TRUE(Slot(dm, 57, "_RemCrt_Supervision").toBool());
    EXPECT_FALSE(Slot(dm, 57, "_RemCrt_Sound_Rfid").toBool());
    DBGrid *scenarios = page->scenarioGrid();
    ASSERT_EQ(scenarios->tableModel()->rowCount(), NumParziali);
    // The second click, below, must undo the first, and the dataset must be back in browse state
    // in between.
    Click(scenarios, 1, "_Scenary3");
    EXPECT_TRUE(scenarios->tableModel()->value(1, "_Scenary3").toBool());
    EXPECT_EQ(dm.CDSet_Scenary.state(), ds::DatasetState::Browse);
    Click(scenarios, 1, "_Scenary3");
    EXPECT_FALSE(scenarios->tableModel()->value(1, "_Scenary3").toBool());
}

TEST_F(RadioPageTest, WithTheZonesPageBuiltFirstEachTakesTheTypesOfItsOwnKinds)
{
    // As in the main window: the zones page (sensors) is built before this one.
    ZonesPage *zones = Build<ZonesPage>(ZonesPage::Entry());
    ASSERT_NE(zones, nullptr);
    const QString wired = ZoneType(dm, 25);
    ChooseType(0, 24, "HD560"); // remote 25
    EXPECT_EQ(Slot(dm, 65, "_Nome").toString(), "HD560-25");
    EXPECT_EQ(ZoneType(dm, 25), wired);

    // A sensor's choice reaches the zones page's handler: sensor 7 types zone 7.
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    // With the sensor filter on, record 7 is the seventh sensor. The sensors begin at _ID 25, so
    // this is _ID 31.
    SetRadioFilter(radio, RadioKind::Sensor);
    radio.setRecNo(7);
    // Stores and posts the type name, then calls the dispatch directly, as no grid or combo of the
    // zones page is clicked in this test.
    radio.edit();
    radio.fieldByName(QStringLiteral("_NomeDevice")).setString(QStringLiteral("HC560"));
    radio.post();
    host->comboDispatch().selectWireless560(radio.fieldByName(QStringLiteral("_NomeDevice")));
    EXPECT_EQ(Slot(dm, 31, "_Nome").toString(), "HC560-7");
    EXPECT_EQ(Slot(dm, 31, "_ID_Radio").toString(), "0000000003");
    EXPECT_EQ(ZoneType(dm, 7), ZoneTypeList().at(3));
}

TEST_F(RadioPage112Test, TheLastKeypadsExistOnlyOnTheLT560)
{
    ASSERT_EQ(NumDeviceRadio560, 112);
    SubPage(2);
    // Keypads 5..8 would have _ID 117..120, beyond the 112 slots, so four rows remain. The second
    // range of remotes, 61..80, still fits.
    EXPECT_EQ(Grid(2)->tableModel()->rowCount(), 4);
    SubPage(0);
    EXPECT_EQ(Grid(0)->tableModel()->rowCount(), 40);
    ChooseType(0, 39, "HD560"); // remote 40, _ID 80
    EXPECT_EQ(Slot(dm, 80, "_Nome").toString(), "HD560-40");
}

// ---------------------------------------------------------------------------------------------
// The page's script against the panel emulator.

TEST_F(RadioPageTest, ThePagesScriptWritesWhatThePageChoseAndReadsThePanelBack)
{
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    // Step 58, the types, is part of the script, but the write below must leave it out.
    EXPECT_EQ(*lnk::TransferScript(kRadioPage, link.State()),
              (std::vector<uint8_t>{0, 1, 3, 57, 58, 59, 60, 61, 62, lnk::kStepEnd}));

    ChooseType(0, 2, "HD560"); // remote 3, record 3
    Find<QCheckBox>("DBCheckBox100")->click();
    ChooseType(2, 1, "HKWR560"); // keypad 2, record 58
    // Rows 0 and 2 are partitions 1 and 3, set for keypad 2, which is the current slot after its
    // type was chosen.
    Click(page->scenarioGrid(), 0, "_Scenary2");
    Click(page->scenarioGrid(), 2, "_Scenary2");
    Click(Grid(2), 1, "_NomeDevice");

    ASSERT_EQ(Run(kRadioPage, true), lnk::kStepEnd);
    EXPECT_EQ(view.messages, QStringList{"Operación exitosa"});
    for (const auto &r : panel.Requests())
        EXPECT_NE(r.Step(), 58) << "the types are the panel's own";
    // Each byte takes three characters in the hex text and each name 16 bytes, so byte 32 starts
    // the name of record 3. Twenty characters cover its seven letters: 7 * 3 - 1.
    EXPECT_EQ(emu::HexText(panel.Part(57, 0)).substr(32 * 3, 20), "48 44 35 36 30 2D 33"); // HD560-3
    // Identifiers are ten characters per record, so record 3 occupies 20..29 and its last digit, 4
    // for the HD560, is at 29.
    EXPECT_EQ(panel.Part(61, 0)[29], '4');
    EXPECT_EQ(panel.Part(62, 8)[2], 0x01);   // silent panic of record 3
    // Record 58 is at index 57. The two clicked rows set bits 0 and 2, which makes 5.
    EXPECT_EQ(panel.Part(62, 70)[57], 0x05); // scenario 2 of keypad 2: partitions 1 and 3
    // The transfer has to give the shown sub-page its filter back, or the keypad grid would list
    // other slots.
    EXPECT_EQ(dm.CDSet_DeviceRadio560.filterText(), RadioFilterText(RadioKind::Keypad));

    // The panel knows other devices; a fresh installation reads them on this page.
    std::vector<uint8_t> types(64, 0);
    // The index is the _ID less one: 4 is _ID 5 and 20 is _ID 21, the first siren.
    types[4] = 4;  // remote 5
    types[20] = 8; // siren 1
    panel.SetPart(58, 0, types);
    panel.SetPart(62, 10, emu::Image("00 00 00 00 01", 64, 0x00)); // audible panic of record 5
    panel.ClearRequests();
    view = emu::RecordingView();
    // Reads into a new installation, so that the devices found afterwards cannot be left over from
    // the choices made above.
    dm.AddDataSet(PanelModelLT560);
    AddInstallation(PanelModelLT560, QStringLiteral("123456"));
    page->installationOpened();
    SubPage(0);
    ASSERT_EQ(Run(kRadioPage), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(view.messages, QStringList{"Operación exitosa"});
    // The names in the panel were not replaced, so the one written for record 3 returns although
    // its type is now 0 there.
    EXPECT_EQ(Slot(dm, 3, "_Nome").toString(), "HD560-3");
    EXPECT_EQ(Slot(dm, 5, "_Tipo").toInt(), 4);
    EXPECT_EQ(Slot(dm, 5, "_NomeDevice").toString(), "HD560");
    EXPECT_TRUE(Slot(dm, 5, "_RemCrt_PanicOff").toBool());
    EXPECT_EQ(Slot(dm, 21, "_NomeDevice").toString(), "HJR560");
    EXPECT_EQ(dm.CDSet_DeviceRadio560.filterText(), RadioFilterText(RadioKind::Remote));
    DBGrid *g = Grid(0);
    EXPECT_EQ(g->tableModel()->rowCount(), 40);
    EXPECT_EQ(g->tableModel()->text(4, "_NomeDevice"), "HD560");
    // Makes remote 5 the current slot, so the option panel and its boxes show the values just
    // read.
    Click(g, 4, "_Nome");
    EXPECT_EQ(Front(), "Panel_HD");
    EXPECT_TRUE(Find<QCheckBox>("DBCheckBox101")->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Screenshots

TEST_F(RadioPageTest, ScreenshotsOfASeededInstallation)
{
    ChooseType(0, 0, "HD560");
    ChooseType(0, 1, "HD560");
    SetSlot(dm, 2, "_Nome", "PORTON");
    ChooseType(1, 0, "HJR560");
    ChooseType(2, 0, "HKWR560");
    // The scenarios belong to the current keypad, so this click has to come while the keypad
    // chosen above is still current, before the sub-page changes.
    Click(page->scenarioGrid(), 1, "_Scenary1");
    SubPage(0);
    // Selecting a typed slot brings its option panel forward; without the click the picture would
    // show the empty panel that a sub-page change leaves.
    Click(Grid(0), 1, "_Nome");
    EXPECT_FALSE(Screenshot("radio_mandos").isEmpty());
    SubPage(1);
    Click(Grid(1), 0, "_Nome");
    EXPECT_FALSE(Screenshot("radio_sirena").isEmpty());
    SubPage(2);
    Click(Grid(2), 0, "_Nome");
    EXPECT_EQ(page->scenarioGrid()->tableModel()->rowCount(), NumParziali)
        << "the scenarios follow the keypad";
    EXPECT_FALSE(Screenshot("radio_teclado").isEmpty());
}
