// The users, partitions and groups pages offscreen: codes that never show at rest, the code column by
// code length, the editing switch, the link owner guard for clicks, keys and other grids, the link
// commands, and the pages' transfers against the panel emulator.
#include "link/sections/sections.h"
#include "store/picklists.h"
#include "store/storehooks.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/users/partitionspage.h"
#include "ui/pages/users/userspage.h"
#include "ui/support/pagefixture.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Fixture for the users page, and the base of the partitions and groups fixture further down. Grid
// rows count from 0 and records from 1, so a click on row 1 acts on record 2.
class UsersPageTest : public PageFixture
{
  protected:
    // Leaves the cursor on record n, with the change posted. Tests that need another current row
    // must move there afterwards.
    void SetRow(ds::Dataset &d, int n, const QString &field, const QVariant &value)
    {
        d.setRecNo(n);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }
    // Mode 0 stands for six-digit codes and mode 1 for four-digit ones. This changes only the
    // stored value; a test that needs the page to take up the new mode also calls the handler of
    // the radio group.
    void SetCodeMode(int mode) { SetRow(dm.CDSet_ParVari, 1, QStringLiteral("_Lunghezza_codici"), mode); }
    // Gives all users and the installer the same code. The pictures taken afterwards can then be
    // compared, because nothing but the digits differs between two calls.
    void SetAllCodes(const QString &code)
    {
        for (int u = 1; u <= dm.CDSet_Utenti.recordCount(); ++u)
            SetRow(dm.CDSet_Utenti, u, QStringLiteral("_Codice"), code);
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").setString(code);
        dm.CDSet_Tarnovelle.post();
        // The loop ends on the last user. Going back to the first keeps the highlighted row and
        // the scroll position the same from picture to picture.
        dm.CDSet_Utenti.first();
        Settle();
    }
    static QImage Picture(QWidget *w) { return w->grab().toImage(); }
    // Reads through a clone, so the user that is current in the grid stays current. Flags come
    // back as text, "True" when set.
    QString Value(int n, const char *field)
    {
        auto c = dm.CDSet_Utenti.clone(false);
        c->setRecNo(n);
        return c->fieldByName(QString::fromLatin1(field)).asString();
    }

    // A left click in a cell of a grid.
    static void ClickCell(DBGrid *grid, int row, int column, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->cellRect(row, column).center());
        Settle();
    }
};

} // namespace

TEST(UsersPageCodes, CodeColumnFollowsTheCodeLength)
{
    // The mode is a QVariant so that a missing mode can be tried as well as an unknown number.
    // Each code is given twice, as shown with the switch on and as masked with it off.
    struct Row
    {
        const char *code;
        QVariant mode;
        const char *shown, *masked;
    };
    // The rule holds over the Part's sample "8052": four-digit mode shows the first four characters.
    const Row table[] = {
        {"123456", 0, "123456", "******"}, {"123456", 1, "1234", "****"},
        {"12", 1, "----", "----"},         {"12", 0, "12", "**"},
        {"12-4--", 0, "12-4--", "**-*--"}, {"------", 1, "----", "----"},
        {"123456", QVariant(), "", ""},    {"123456", 7, "", ""},
    };
    // In mode 1 "123456" is cut to "1234", while "12" is too short for four digits and gives
    // "----". Masking replaces digits only: "12-4--" becomes "**-*--", so the dashes still tell
    // where a digit is lacking. An absent mode, or one other than 0 and 1 such as 7, gives an
    // empty cell rather than a code of uncertain length.
    for (const Row &r : table) {
        SCOPED_TRACE(std::string(r.code) + " " + r.mode.toString().toStdString());
        EXPECT_EQ(UsersPage::CodeCellText(QString::fromLatin1(r.code), r.mode, true),
                  QString::fromLatin1(r.shown));
        EXPECT_EQ(UsersPage::CodeCellText(QString::fromLatin1(r.code), r.mode, false),
                  QString::fromLatin1(r.masked));
    }
}

// The check works on pictures of the whole window, so a digit drawn anywhere in it would be
// caught, not just one in the code column.
TEST_F(UsersPageTest, CodesNeverShowAtRestAndShowWithTheSwitch)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ASSERT_NE(page, nullptr);
    page->installationOpened();
    ShowPage(0);
    // Both are switched on first, so that shown() has to be the one that switches them off.
    host->addLinksEnabled = host->removeLinksEnabled = true;
    page->shown(0); // no link rows on this page
    EXPECT_FALSE(host->addLinksEnabled || host->removeLinksEnabled);
    EXPECT_EQ(page->installerCode()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(page->showCodesSwitch()->isChecked());

    // At rest the pictures of the page are the same whatever digits the codes hold.
    SetCodeMode(0);
    SetAllCodes(QStringLiteral("111111"));
    const QImage ones = Picture(&host->window());
    SetAllCodes(QStringLiteral("987654"));
    const QImage others = Picture(&host->window());
    EXPECT_TRUE(ones == others) << "a code digit reached the screen";
    EXPECT_FALSE(Screenshot(QStringLiteral("usuarios")).isEmpty());

    // The switch shows them, in the grid and in the installer code.
    page->showCodesSwitch()->setChecked(true);
    Settle();
    EXPECT_EQ(page->installerCode()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(page->usersGrid()->showCodes());
    // With the switch on, other digits must give another picture. This also proves that the
    // comparison made at rest is able to notice a digit.
    const QImage shown = Picture(&host->window());
    // This puts back the codes of the first picture, which the last comparison of the test needs:
    // after the switch is off again the window must look exactly like that one.
    SetAllCodes(QStringLiteral("111111"));
    EXPECT_FALSE(Picture(&host->window()) == shown);
    page->showCodesSwitch()->setChecked(false);
    Settle();
    EXPECT_EQ(page->installerCode()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Picture(&host->window()) == ones);
}

// Columns that are typed in, such as the name, work on one row, while check and combo columns act
// on the whole selection. The grid therefore changes its multi-select state with the focused
// column.
TEST_F(UsersPageTest, TypedColumnsEditOneRowTheOthersEverySelectedRow)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ShowPage(0);
    DBGrid *g = page->usersGrid();
    const int nome = g->columnOfField(QStringLiteral("_Nome"));
    const int pz2 = g->columnOfField(QStringLiteral("_Pz2"));
    const int tipo = g->columnOfField(QStringLiteral("_TipolUtenti"));
    g->setFocus();
    g->setCurrentCell(0, pz2);
    Settle();
    EXPECT_TRUE(g->multiSelect());

    // A pending name edit is posted when the focus moves to a column that acts on selected rows.
    g->setCurrentCell(0, nome);
    Settle();
    EXPECT_FALSE(g->multiSelect());
    // The edit is left open on purpose. Moving on to the privilege column has to post it, since a
    // choice there may write to other rows and the typed name must not be lost.
    dm.CDSet_Utenti.edit();
    dm.CDSet_Utenti.fieldByName("_Nome").setString("NUEVO");
    g->setCurrentCell(0, tipo);
    Settle();
    EXPECT_TRUE(g->multiSelect());
    EXPECT_EQ(dm.CDSet_Utenti.state(), ds::DatasetState::Browse);
    dm.CDSet_Utenti.setRecNo(1);
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName("_Nome").asString(), "NUEVO");

    // The privilege combo is placed on focus and shows on a click.
    ClickCell(g, 1, tipo);
    EXPECT_TRUE(page->privilegeCombo()->isVisible());
    EXPECT_EQ(page->privilegeCombo()->count(), UserPrivilegeList().count());
    // The move stays in the same row, so it is the change of column that has to hide the combo.
    g->setCurrentCell(1, pz2);
    Settle();
    EXPECT_FALSE(page->privilegeCombo()->isVisible());
}

TEST_F(UsersPageTest, CodesTakeTheModesDigitsAndClearingStoresTheNoCodeText)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ShowPage(0);
    DBGrid *g = page->usersGrid();
    const int code = g->columnOfField(QStringLiteral("_Codice"));
    // The six-digit mode comes second, so the page also has to widen its masks after having
    // narrowed them.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SetCodeMode(mode);
        // The mode was written straight to the store, so the handler is called as a click on the
        // radio group would, to make the page take it up.
        page->DBRadioGroup1Click();
        const QString none = mode == 1 ? QStringLiteral("----") : QStringLiteral("------");
        // Optional digits only (Qt writes them "0").
        const QString mask = mode == 1 ? QStringLiteral("0000;") : QStringLiteral("000000;");
        EXPECT_EQ(page->NoCodeText(), none);
        // The semicolon ends the mask proper in Qt. Including it fixes the length as well: the
        // six-digit mask "000000;" does not start with "0000;".
        EXPECT_TRUE(page->installerCode()->inputMask().startsWith(mask))
            << page->installerCode()->inputMask().toStdString();
        // A real code is stored first, so that the no-code text found later can only come from
        // clearing the editor.
        SetRow(dm.CDSet_Utenti, 2, QStringLiteral("_Codice"), QStringLiteral("2580"));

        // The code cell's editor takes the mode's digits; clearing it stores the no-code text.
        g->setFocus();
        g->setCurrentCell(1, code);
        Settle();
        EXPECT_TRUE(g->cellEditing());
        g->edit(g->tableModel()->index(1, code));
        Settle();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->inputMask().startsWith(mask)) << editor->inputMask().toStdString();
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        PostWhenEditing(dm.CDSet_Utenti);
        // Row 1 of the grid is record 2, the one whose code was cleared.
        dm.CDSet_Utenti.setRecNo(2);
        EXPECT_EQ(dm.CDSet_Utenti.fieldByName("_Codice").asString(), none);

        // The installer code is a field outside the grid. No key is pressed here, so
        // updateRecord() passes the empty text on to the dataset before the post.
        page->installerCode()->setText(QString());
        page->installerCode()->updateRecord();
        PostWhenEditing(dm.CDSet_Tarnovelle);
        EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").asString(), none);
    }
}

// The combo is opened in row 2 and the pointer then moves over row 6, another row and column,
// without any click. The movement alone must hide the combo.
TEST_F(UsersPageTest, PointerOverTheGridHidesTheOpenPrivilegeCombo)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ShowPage(0);
    DBGrid *g = page->usersGrid();
    const int tipo = g->columnOfField(QStringLiteral("_TipolUtenti"));
    g->setFocus();
    ClickCell(g, 2, tipo);
    ASSERT_TRUE(page->privilegeCombo()->isVisible());
    QTest::mouseMove(g->viewport(), g->cellRect(6, 1).center());
    Settle();
    EXPECT_FALSE(page->privilegeCombo()->isVisible());
}

// A full round trip: values are written to the emulated panel, overwritten in the store and read
// back. What is found at the end can then only have come from the panel.
TEST_F(UsersPageTest, UsersScriptReadsAndWritesEveryUserSection)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ASSERT_NE(page, nullptr);
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    SetCodeMode(1);
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Nome"), QStringLiteral("LUCIA"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Codice"), QStringLiteral("4321"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_TipolUtenti"), QStringLiteral("Master"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Pz2"), true);
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Grp4"), true);
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").setString("2468");
    dm.CDSet_Tarnovelle.fieldByName("_PswReset").setString("1357");
    dm.CDSet_Tarnovelle.post();
    ASSERT_EQ(Run(0, true), 63) << view.messages.join(u'|').toStdString();

    // Forget everything, then read it back from the panel.
    SetCodeMode(0);
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Nome"), QStringLiteral("X"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Codice"), QStringLiteral("------"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_TipolUtenti"), QStringLiteral("No Configurado"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Pz2"), false);
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Grp4"), false);
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").setString("999999");
    dm.CDSet_Tarnovelle.post();
    // The store's duplicate-code warnings stay silent while the transfer writes the codes it reads.
    struct Hooks : StoreHooks
    {
        const lnk::PanelLink *link = nullptr;
        QStringList warnings;
        bool transferBusy() const override { return link->IsBusy(); }
        void warn(const QString &text) override { warnings << text; }
    } hooks;
    hooks.link = &link;
    dm.setHooks(&hooks);
    // User 4 now holds the code that user 3 is about to get back. While the read writes the users
    // one after another the two can be equal for a moment, which is just what would raise a
    // duplicate warning.
    SetRow(dm.CDSet_Utenti, 4, QStringLiteral("_Codice"), QStringLiteral("4321--"));
    ASSERT_EQ(Run(0, false), 63);
    dm.setHooks(nullptr);
    EXPECT_TRUE(hooks.warnings.isEmpty()) << hooks.warnings.join(u'|').toStdString();
    dm.CDSet_Utenti.setRecNo(3);
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName("_Nome").asString(), "LUCIA");
    // Written as "4321", the user's code comes back padded with dashes to six characters. The
    // installer code below returns as its four digits.
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName("_Codice").asString(), "4321--");
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName("_TipolUtenti").asString(), "Master");
    EXPECT_TRUE(dm.CDSet_Utenti.fieldByName("_Pz2").asBoolean());
    EXPECT_TRUE(dm.CDSet_Utenti.fieldByName("_Grp4").asBoolean());
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").asString(), "2468");
    dm.CDSet_ParVari.first();
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_Lunghezza_codici").asInteger(), 1);
    // The code column shows what four-digit mode keeps, still masked.
    EXPECT_EQ(UsersPage::CodeCellText("4321--", 1, false), "****");
}

// ---------------------------------------------------------------------------------------------
// Partitions and groups

namespace {

// Takes its helpers for rows and clicks from the users fixture. Partitions (page 6) and groups
// (page 7) are both served by the one PartitionsPage object, so they share its link owner and its
// partition cursor.
class PartitionsPageTest : public UsersPageTest
{
  protected:
    PartitionsPage *Page()
    {
        auto *page = Build<PartitionsPage>(PartitionsPage::Entry());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Selects by record id and not by clicking, so no click handler of the page runs. Tests that
    // need the link commands updated call the matching CellClick method themselves afterwards.
    static void Select(DBGrid *grid, std::initializer_list<int> rows)
    {
        for (int r : rows)
            grid->setSelected(grid->tableModel()->recordId(r), true);
    }
};

} // namespace

// A selection of links only has meaning for the partition it was made under. The test makes one,
// moves to another partition in three ways, and expects selection and commands to be gone each
// time, or the commands would act on the wrong partition.
TEST_F(PartitionsPageTest, MovingToAnotherPartitionClearsItsSelectionsByClickKeyOrOtherGrid)
{
    PartitionsPage *page = Page();
    ShowPage(6);
    DBGrid *partitions = page->partitionsGrid();
    ASSERT_EQ(dm.CDSet_Parziali.recordCount(), 4);
    ClickCell(partitions, 0, 0);
    EXPECT_EQ(page->linkOwnerId(), 1);

    // Selects on both sides, zones that can be added and links that can be removed, and calls both
    // handlers so that each command is enabled before the move.
    const auto pick = [&] {
        Select(page->zonesGrid(), {0, 2});
        page->DBGrid5CellClick(1);
        Select(page->partitionZonesGrid(), {1});
        page->DBGrid7CellClick(1);
        EXPECT_TRUE(host->addLinksEnabled);
        EXPECT_TRUE(host->removeLinksEnabled);
    };
    const auto cleared = [&](const char *how) {
        EXPECT_EQ(page->zonesGrid()->selectedCount(), 0) << how;
        EXPECT_EQ(page->partitionZonesGrid()->selectedCount(), 0) << how;
        EXPECT_FALSE(host->addLinksEnabled) << how;
        EXPECT_FALSE(host->removeLinksEnabled) << how;
    };

    pick();
    // From row 0 to row 1 by click makes partition 2 the owner, and the Down key further on makes
    // it partition 3.
    ClickCell(partitions, 1, 0);
    cleared("click");
    EXPECT_EQ(page->linkOwnerId(), 2);

    pick();
    partitions->setFocus();
    QTest::keyClick(partitions, Qt::Key_Down);
    Settle();
    cleared("key");
    EXPECT_EQ(page->linkOwnerId(), 3);

    // The groups page moves the same partition cursor.
    pick();
    // Partition 3 is current, so row 0 of this grid moves the shared cursor back to partition 1,
    // although page 6 is the one on screen.
    page->groupSourceGrid()->setCurrentCell(0, 1);
    Settle();
    cleared("groups page");
}

TEST_F(PartitionsPageTest, LinkCommandsAddAndRemoveTheSelectedRows)
{
    PartitionsPage *page = Page();
    ShowPage(6);
    dm.CDSet_Parziali.setRecNo(2);
    Settle();
    // The zone links follow the current partition, so this is the number of links of partition 2.
    const int before = dm.CDSet_Zone.recordCount();
    ASSERT_GE(before, 2);
    ds::Dataset &zones = dm.CDSet_Zone;
    // Remove the link to zone 1, then add zones 1 and 2 (2 is linked already).
    Select(page->partitionZonesGrid(), {0});
    page->DBGrid7CellClick(1);
    EXPECT_TRUE(host->removeLinksEnabled);
    page->removeLinks();
    EXPECT_EQ(zones.recordCount(), before - 1);
    EXPECT_FALSE(zones.locate(QStringLiteral("_ID"), 1));
    EXPECT_FALSE(host->removeLinksEnabled);
    // Rows 0 and 1 are zones 1 and 2. Zone 2 is linked already and must not be linked twice, so
    // the count goes from before - 1 to before and not to before + 1.
    Select(page->zonesGrid(), {0, 1});
    page->DBGrid5CellClick(1);
    EXPECT_TRUE(host->addLinksEnabled);
    page->addLinks();
    EXPECT_EQ(zones.recordCount(), before);
    EXPECT_TRUE(zones.locate(QStringLiteral("_ID"), 1));
    EXPECT_FALSE(host->addLinksEnabled);
    EXPECT_EQ(page->zonesGrid()->selectedCount(), 0);

    // The link column is titled by its partition.
    dm.CDSet_Parziali.setRecNo(2);
    EXPECT_EQ(page->partitionZonesGrid()->columnTitle(1),
              dm.CDSet_Parziali.fieldByName("_Nome").asString() + " (" +
                  dm.CDSet_Parziali.fieldByName("_Msg1").asString() + ")");
    EXPECT_FALSE(Screenshot(QStringLiteral("particiones")).isEmpty());
}

TEST_F(PartitionsPageTest, GroupLinksKeepTheirSelectionOnTheSameGroupOnly)
{
    PartitionsPage *page = Page();
    ShowPage(7);
    DBGrid *groups = page->groupsGrid();
    // Row 1 is group 2, which becomes the owner of the selection made next.
    ClickCell(groups, 1, 0);
    Select(page->groupPartitionsGrid(), {0});
    page->DBGrid21CellClick(1);
    EXPECT_EQ(page->linkOwnerId(), 2);
    EXPECT_TRUE(host->removeLinksEnabled);
    // The guard compares owners and does not react to the click as such: a second click on group 2
    // leaves the selection and the remove command alone.
    ClickCell(groups, 1, 0); // the same group again
    EXPECT_EQ(page->groupPartitionsGrid()->selectedCount(), 1);
    EXPECT_TRUE(host->removeLinksEnabled);

    groups->setFocus();
    // Down goes from group 2 to group 3, the group that the rest of the test fills.
    QTest::keyClick(groups, Qt::Key_Down); // another group by key
    Settle();
    EXPECT_EQ(page->groupPartitionsGrid()->selectedCount(), 0);
    EXPECT_FALSE(host->removeLinksEnabled);

    // Adding partitions to the group, then the groups script sends them to the panel.
    Select(page->groupSourceGrid(), {0, 3});
    page->DBGrid22CellClick(1);
    EXPECT_TRUE(host->addLinksEnabled);
    ds::Dataset &links = dm.CDSet_Partial;
    // All links of group 3 are taken out first, so that the two found afterwards are exactly the
    // ones addLinks() made from rows 0 and 3.
    while (!links.isEmpty()) {
        links.first();
        links.remove();
    }
    page->addLinks();
    EXPECT_EQ(links.recordCount(), 2);
    EXPECT_FALSE(Screenshot(QStringLiteral("grupos")).isEmpty());

    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    ASSERT_EQ(Run(7, true), 63);
    // The byte holds one bit per partition, the lowest for partition 1: partition 1 gives 0x01 and
    // partition 4 gives 0x08, together 0x09. Index 2 is group 3, counted from zero.
    EXPECT_EQ(panel.Part(22, 0).at(2), 0x09); // group 3: partitions 1 and 4
}

TEST_F(PartitionsPageTest, PartitionsScriptWritesAndReadsExitTimesAndMessages)
{
    ASSERT_NE(Page(), nullptr);
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    SetRow(dm.CDSet_Parziali, 2, QStringLiteral("_TempoUscita"), 45);
    // Only the number of the word is set here, not its text. After the read, the text has to
    // follow from that number.
    SetRow(dm.CDSet_Parziali, 2, QStringLiteral("_IMsg1"), 40);
    ASSERT_EQ(Run(6, true), 63) << view.messages.join(u'|').toStdString();
    // One byte per partition, counted from zero, so index 1 is partition 2 and holds the exit time
    // unchanged.
    EXPECT_EQ(panel.Part(20, 0).at(1), 45);

    SetRow(dm.CDSet_Parziali, 2, QStringLiteral("_TempoUscita"), 0);
    SetRow(dm.CDSet_Parziali, 2, QStringLiteral("_IMsg1"), 0);
    ASSERT_EQ(Run(6, false), 63);
    dm.CDSet_Parziali.setRecNo(2);
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_TempoUscita").asInteger(), 45);
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_IMsg1").asInteger(), 40);
    auto words = dm.CDSet_Messaggi.clone(false);
    // Word numbers start at 0 and records at 1, so word 40 is record 41. The text in _Msg1 has to
    // be the one of that record.
    words->setRecNo(41);
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_Msg1").asString(), words->fieldByName("_Messaggio").asString());
}

// Plain clicks toggle rows in the link grids, without the Control key that the users grid needs to
// add a row. The commands have to follow the selection in both directions.
TEST_F(PartitionsPageTest, LinkGridsToggleRowsByClickAndSpaceAndTheCommandsFollow)
{
    PartitionsPage *page = Page();
    ShowPage(7);
    DBGrid *source = page->groupSourceGrid();
    ClickCell(source, 0, 1);
    ClickCell(source, 2, 1);
    EXPECT_EQ(source->selectedCount(), 2);
    EXPECT_TRUE(host->addLinksEnabled);
    ClickCell(source, 0, 1);
    ClickCell(source, 2, 1);
    EXPECT_EQ(source->selectedCount(), 0);
    EXPECT_FALSE(host->addLinksEnabled);

    source->setFocus();
    // Space acts on the current row, which is row 2 after the last click. Pressed again, it takes
    // the row out and leaves nothing to add.
    QTest::keyClick(source, Qt::Key_Space);
    Settle();
    EXPECT_EQ(source->selectedCount(), 1);
    EXPECT_TRUE(host->addLinksEnabled);
    QTest::keyClick(source, Qt::Key_Space);
    Settle();
    EXPECT_FALSE(host->addLinksEnabled);

    // Keys on the link grid set the owner as clicks do.
    DBGrid *links = page->groupPartitionsGrid();
    // The group is changed through the dataset, with no click on the groups grid. The owner can
    // then only become 3 through the key pressed in the link grid.
    dm.CDSet_Group.setRecNo(3);
    Settle();
    links->setFocus();
    QTest::keyClick(links, Qt::Key_Space);
    Settle();
    EXPECT_TRUE(host->removeLinksEnabled);
    EXPECT_EQ(page->linkOwnerId(), 3);
}

TEST_F(PartitionsPageTest, MessageAndExitTimeCombosWriteTheirPartition)
{
    PartitionsPage *page = Page();
    ShowPage(6);
    DBGrid *g = page->partitionsGrid();
    g->setFocus();
    ClickCell(g, 2, 1);
    InPlaceCombo *words = page->partitionMessageCombo();
    ASSERT_TRUE(words->isVisible());
    // Entry 45 of the list is record 46 of the words, because the list counts from 0. The click
    // was on row 2, so the choice belongs to partition 3.
    Q_EMIT words->activated(45); // a word of its own (the free slots 1..30 are all blank)
    Settle();
    auto messages = dm.CDSet_Messaggi.clone(false);
    messages->setRecNo(46);
    dm.CDSet_Parziali.setRecNo(3);
    // The word and its number change together.
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_Msg1").asString(),
              messages->fieldByName("_Messaggio").asString());
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_IMsg1").asInteger(), messages->fieldByName("_ID").asInteger());
    EXPECT_FALSE(words->isVisible());

    ClickCell(g, 1, 2);
    InPlaceCombo *times = page->exitTimeCombo();
    ASSERT_TRUE(times->isVisible());
    EXPECT_EQ(times->count(), Numbers0To240ListB().count());
    // The list starts at 0, so entry 90 is also the value 90 that the field must store. Row 1 was
    // clicked, which is partition 2.
    Q_EMIT times->activated(90);
    Settle();
    dm.CDSet_Parziali.setRecNo(2);
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_TempoUscita").asInteger(), 90);
    EXPECT_EQ(dm.CDSet_Parziali.state(), ds::DatasetState::Browse);
    ResetVocabularyList();
}

TEST_F(UsersPageTest, PrivilegeAndPartitionChoicesReachEverySelectedUser)
{
    auto *page = Build<UsersPage>(UsersPage::Entry());
    ShowPage(0);
    DBGrid *g = page->usersGrid();
    const int tipo = g->columnOfField(QStringLiteral("_TipolUtenti"));
    const int pz2 = g->columnOfField(QStringLiteral("_Pz2"));
    g->setFocus();
    ClickCell(g, 1, tipo);
    // Together with the first click this selects rows 1, 2 and 4, which are users 2, 3 and 5. User
    // 4 lies between them and shows whether a choice spills over to rows that are not selected.
    ClickCell(g, 2, tipo, Qt::ControlModifier);
    ClickCell(g, 4, tipo, Qt::ControlModifier);
    ASSERT_EQ(g->selectedCount(), 3);
    ASSERT_TRUE(page->privilegeCombo()->isVisible());
    Q_EMIT page->privilegeCombo()->activated(3);
    Settle();
    for (int n : {2, 3, 5})
        EXPECT_EQ(Value(n, "_TipolUtenti"), "Master") << n;
    EXPECT_NE(Value(4, "_TipolUtenti"), "Master");

    // A partition check of one selected user goes to all of them.
    const bool before = Value(5, "_Pz2") == "True";
    // Row 4 is user 5, whose flag was read just before. All three selected users must end with the
    // inverse of that value, while user 4 keeps its own.
    ClickCell(g, 4, pz2, Qt::ControlModifier);
    for (int n : {2, 3, 5})
        EXPECT_EQ(Value(n, "_Pz2") == "True", !before) << n;
    EXPECT_EQ(Value(4, "_Pz2") == "True", before);
}
