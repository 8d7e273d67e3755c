// The TEMPORIZADORES page offscreen on an LT560 installation: the pushed-cross flags and their clicks,
// the flag columns titled by the exclusion periods (also after the main window texts), the link grids'
// names by record number and their combo choices on the selected rows only, the boxes' captions, the
// warning time, and the page's write and read against the panel emulator with every level's row kept.
#include "link/sections/sections.h"
#include "platform/localeinfo.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/timers/timerspage.h"
#include "ui/support/pagefixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// The texts the _OnOff fields store for an action. The tests compare with the stored text itself,
// and kNone is what a link row holds until an action is chosen for it.
const QString kOff = QStringLiteral("DESHABILITADO");
const QString kOn = QStringLiteral("HABILITADO");
const QString kNone = QStringLiteral("NO ASIGNADO");

// Fixture for the timers page. Records are numbered from 1 and grid rows from 0, so record 3 of a
// dataset is row 2 of its grid in every test below. The datasets are nested: the timers shown are
// those of the current day, and the user, partition and output links are those of the current
// timer, so the upper levels must be positioned before a lower one is read or written.
class TimersPageTest : public PageFixture
{
  protected:
    // The separators are set before the base fixture starts, so whatever it builds already works
    // with ":" and "/". Literals such as "07:30" and "24/12" then hold whatever the locale of the
    // machine.
    void SetUp() override
    {
        OverrideLocaleSeparators(QStringLiteral(":"), QStringLiteral("/"));
        PageFixture::SetUp();
    }
    // Reverse order of SetUp: the fixture is taken down while its separators still apply, and only
    // then is the override replaced, so that ":" and "/" do not carry over into the next test.
    void TearDown() override
    {
        PageFixture::TearDown();
        OverrideLocaleSeparators(QString(), QString());
    }

    // The texts go in before installationOpened(), because they bring column titles of their own,
    // and the flag columns must end up with the period names of the installation. Page 11 is also
    // the number the transfer test passes to Run().
    TimersPage *Open()
    {
        auto *page = Build<TimersPage>(TimersPage::Entry());
        EXPECT_NE(page, nullptr);
        SetMainWindowTexts(&host->window());
        page->installationOpened();
        ShowPage(11);
        return page;
    }
    // Leaves the cursor of the dataset on record n. The tests build on that: after a timer is
    // written here, the next write to a link dataset lands under that timer.
    static void SetRow(ds::Dataset &d, int n, const QString &field, const QVariant &value)
    {
        d.setRecNo(n);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }
    // Reads through a clone with a cursor of its own, so checking a row never moves the page's
    // current record. The clone still follows the levels above: with another day current, the same
    // n gives that other day's timer.
    static QVariant Value(ds::Dataset &d, int n, const QString &field)
    {
        auto c = d.clone(false);
        c->setRecNo(n);
        return c->fieldByName(field).value();
    }
    // The click is sent to the viewport because cellRect() is in viewport coordinates. It hits the
    // middle of the cell, clear of the borders.
    static void ClickCell(DBGrid *grid, int row, int column, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->cellRect(row, column).center());
        Settle();
    }
    // Takes the picture after a synchronous repaint, so pending changes are painted first.
    // Painting also has effects on this page, and one test calls this only to trigger them.
    static QImage Cell(DBGrid *grid, int row, int column)
    {
        grid->viewport()->repaint();
        return grid->viewport()->grab(grid->cellRect(row, column)).toImage();
    }
    // The pushed caption button's dark top edge, 2 pixels inside the cell.
    static bool ShowsPushedCross(DBGrid *grid, int row, int column)
    {
        const QImage cell = Cell(grid, row, column);
        // The picture is in device pixels while the edge lies 2 logical pixels down, hence the
        // scaling. A cell 60 wide at ratio 2 gives a picture 120 wide, sampled at x = 120 / 2 / 2
        // * 2 = 60 and y = 2 * 2 = 4.
        const qreal ratio = cell.devicePixelRatio();
        return cell.pixelColor(int(cell.width() / ratio / 2 * ratio), int(2 * ratio)) ==
               QColor(105, 105, 105);
    }
};

} // namespace

TEST_F(TimersPageTest, FlagsShowThePushedCrossAndAClickInvertsTheCurrentTimersFlagOnly)
{
    TimersPage *page = Open();
    DBGrid *g = page->timersGrid();
    const int flag2 = g->columnOfField(QStringLiteral("_DataEsclusione2"));
    // The day is chosen first because the timers dataset follows it: the flag set next belongs to
    // timer 3 of day 2 and shows in grid row 2.
    dm.CDSet_Time_Day.setRecNo(2);
    SetRow(dm.CDSet_Time_Timers, 3, QStringLiteral("_DataEsclusione2"), true);
    Settle();
    EXPECT_TRUE(ShowsPushedCross(g, 2, flag2));
    EXPECT_FALSE(ShowsPushedCross(g, 1, flag2));
    EXPECT_FALSE(Screenshot(QStringLiteral("temporizadores")).isEmpty());

    // A click on the set flag clears it and leaves the cell blank; a click on a clear one sets it.
    g->setFocus();
    // The flag was set to true above, so this click must take it to false. Row 2 is already the
    // current timer, as SetRow left the cursor there.
    ClickCell(g, 2, flag2);
    EXPECT_EQ(dm.CDSet_Time_Timers.state(), ds::DatasetState::Browse) << "the click posts";
    EXPECT_FALSE(Value(dm.CDSet_Time_Timers, 3, QStringLiteral("_DataEsclusione2")).toBool());
    EXPECT_FALSE(ShowsPushedCross(g, 2, flag2));
    // The next column belongs to period 3 and row 0 to timer 1, which is not the current record
    // before the click. The click therefore has to move to the timer and invert its flag in one
    // go.
    ClickCell(g, 0, flag2 + 1);
    EXPECT_TRUE(Value(dm.CDSet_Time_Timers, 1, QStringLiteral("_DataEsclusione3")).toBool());
    for (int t = 2; t <= dm.CDSet_Time_Timers.recordCount(); ++t)
        EXPECT_FALSE(Value(dm.CDSet_Time_Timers, t, QStringLiteral("_DataEsclusione3")).toBool()) << t;
    // The same flag is now read under day 1, timer 1 included, to show that the click on day 2 did
    // not reach the timers of another day.
    dm.CDSet_Time_Day.setRecNo(1);
    for (int t = 1; t <= dm.CDSet_Time_Timers.recordCount(); ++t)
        EXPECT_FALSE(Value(dm.CDSet_Time_Timers, t, QStringLiteral("_DataEsclusione3")).toBool())
            << "another day's timer " << t;

    // Only the time is edited in place; a title click spreads the columns.
    const int ora = g->columnOfField(QStringLiteral("_Ora"));
    // Each cell is made current before its model flags are read, so the check covers the state the
    // page leaves for the focused column.
    g->setCurrentCell(0, ora);
    Settle();
    EXPECT_TRUE(g->model()->flags(g->model()->index(0, ora)) & Qt::ItemIsEditable);
    g->setCurrentCell(0, 1);
    Settle();
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 1)) & Qt::ItemIsEditable);
    // The column is narrowed so that spreading has to widen it. The width is read back instead of
    // assuming 60, since the grid may hold the column to a minimum.
    g->setColumnWidth(1, 60);
    const int before = g->columnWidth(1);
    page->DBGrid34TitleClick(1);
    EXPECT_GT(g->columnWidth(1), before);
}

TEST_F(TimersPageTest, FlagColumnsAreTitledWithTheirPeriodsNames)
{
    TimersPage *page = Open();
    DBGrid *g = page->timersGrid();
    // The texts' own titles, then the names the new installation gives the periods.
    EXPECT_EQ(g->columnTitle(0), "N°");
    EXPECT_EQ(g->columnTitle(1), "TEMPORIZADOR");
    EXPECT_EQ(g->columnTitle(2), "HORA");
    // Period record k gives the title of the column whose field name ends in k, so the two are
    // matched by number and not by column position.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(g->columnTitle(g->columnOfField(QStringLiteral("_DataEsclusione%1").arg(k))),
                  Value(dm.CDSet_Time_Esclusione_Data, k, QStringLiteral("_Nome")).toString())
            << k;

    // Renaming period 3 renames the third flag column, also once the texts are applied again.
    SetRow(dm.CDSet_Time_Esclusione_Data, 3, QStringLiteral("_Nome"), QStringLiteral("NAVIDAD"));
    Settle();
    const int flag3 = g->columnOfField(QStringLiteral("_DataEsclusione3"));
    EXPECT_EQ(g->columnTitle(flag3), "NAVIDAD");
    // "NAVIDAD" has 7 characters, so the minimum width becomes 28.
    EXPECT_EQ(g->columnDef(flag3).minWidth, 4 * 7) << "4 pixels a character of the new title";
    // The texts are applied first and the period titles after them. The other way round, the texts
    // could leave their own title on the flag columns.
    SetMainWindowTexts(&host->window());
    TimersPage::TitleExclusionColumns(*g, dm.CDSet_Time_Esclusione_Data);
    EXPECT_EQ(g->columnTitle(flag3), "NAVIDAD");
    EXPECT_EQ(page->periodsGrid()->columnTitle(1), "Exclusion");

    // A title set by someone else is put right by the next paint of the period's name cell.
    g->setColumnTitle(flag3, QStringLiteral("X"));
    // Row 2 is period 3, the one behind flag3. The picture is thrown away: what counts is that
    // painting this name cell writes the title again.
    Cell(page->periodsGrid(), 2, 1);
    EXPECT_EQ(g->columnTitle(flag3), "NAVIDAD");
}

// The name shown in a link row comes from the object with the same record number, not from the
// link row's own _Nome field. The tests below compare pictures of the cell, because reading a
// field would not tell which name is drawn.
TEST_F(TimersPageTest, LinkRowsShowTheObjectOfTheirRecordNumber)
{
    TimersPage *page = Open();
    DBGrid *users = page->usersGrid();
    const int nome = users->columnOfField(QStringLiteral("_Nome"));
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Nome"), QStringLiteral("LUCIA"));
    Settle();
    const QImage lucia = Cell(users, 2, nome);
    // The link row's own name does not show; user 3's does.
    SetRow(dm.CDSet_Time_Utenti, 3, QStringLiteral("_Nome"), QStringLiteral("OTRO NOMBRE"));
    Settle();
    // The same picture means that the name written to link row 3 is not drawn.
    EXPECT_EQ(Cell(users, 2, nome), lucia);
    SetRow(dm.CDSet_Utenti, 3, QStringLiteral("_Nome"), QStringLiteral("MARCOS"));
    Settle();
    // The counterpart of the equality above: it proves that the picture does change when the name
    // of user 3 does.
    EXPECT_NE(Cell(users, 2, nome), lucia);

    // Output rows show the output's four words: a word of output 2 changes row 2.
    DBGrid *outputs = page->outputsGrid();
    // Row 1 is output 2. Only its third word changes next, so a cell that drew just the first word
    // would keep the same picture.
    const QImage before = Cell(outputs, 1, 1);
    SetRow(dm.CDSet_Uscite, 2, QStringLiteral("_Msg3"), QStringLiteral("PUERTA"));
    Settle();
    EXPECT_NE(Cell(outputs, 1, 1), before);
}

TEST_F(TimersPageTest, ActionChoiceGoesToTheSelectedRowsOnly)
{
    TimersPage *page = Open();
    // Day 3 and timer 2 are both away from the first record, so a write that fell on the first
    // timer, or a cursor that jumped back, would show in the checks below.
    dm.CDSet_Time_Day.setRecNo(3);
    dm.CDSet_Time_Timers.setRecNo(2);
    Settle();
    // Ties each link grid to the combo that edits its action column and to the dataset behind it,
    // so one loop can put the three through the same steps.
    struct Grid
    {
        DBGrid *grid;
        InPlaceCombo *combo;
        ds::Dataset *links;
    };
    const Grid grids[] = {{page->usersGrid(), page->usersCombo(), &dm.CDSet_Time_Utenti},
                          {page->partitionsGrid(), page->partitionsCombo(), &dm.CDSet_Time_Parziali},
                          {page->outputsGrid(), page->outputsCombo(), &dm.CDSet_Time_Uscite}};
    for (const Grid &t : grids) {
        SCOPED_TRACE(t.grid->objectName().toStdString());
        const int onOff = t.grid->columnOfField(QStringLiteral("_OnOff"));
        t.grid->setFocus();
        // Rows 0, 2 and 3 are records 1, 3 and 4. Row 1 is left out on purpose: a choice applied
        // to the whole range from first to last would also change record 2.
        ClickCell(t.grid, 0, onOff);
        ClickCell(t.grid, 2, onOff, Qt::ControlModifier);
        ClickCell(t.grid, 3, onOff, Qt::ControlModifier);
        ASSERT_EQ(t.grid->selectedCount(), 3);
        ASSERT_TRUE(t.combo->isVisible());
        EXPECT_EQ(t.combo->items(), EnableStateList().items());
        // In Qt, setting the index from code does not emit activated(), which stands for a choice
        // by the user, so the signal is emitted by hand. Index 1 is the enabled state.
        t.combo->setCurrentIndex(1);
        Q_EMIT t.combo->activated(1);
        Settle();
        EXPECT_EQ(t.links->state(), ds::DatasetState::Browse);
        for (int n = 1; n <= t.links->recordCount(); ++n)
            EXPECT_EQ(Value(*t.links, n, QStringLiteral("_OnOff")).toString(),
                      n == 1 || n == 3 || n == 4 ? kOn : kNone)
                << n;
        // Writing to several link rows must not move the levels above them, or the rest of the
        // selection would go to another timer.
        EXPECT_EQ(dm.CDSet_Time_Day.recNo(), 3);
        EXPECT_EQ(dm.CDSet_Time_Timers.recNo(), 2);
        // Another timer's links are untouched.
        dm.CDSet_Time_Timers.setRecNo(1);
        for (int n = 1; n <= t.links->recordCount(); ++n)
            EXPECT_EQ(Value(*t.links, n, QStringLiteral("_OnOff")).toString(), kNone) << n;
        // Back to timer 2, so that the next grid starts from the same place and its links are
        // written under the same timer.
        dm.CDSet_Time_Timers.setRecNo(2);
        Settle();
    }
    EXPECT_FALSE(Screenshot(QStringLiteral("temporizadores_acciones")).isEmpty());
}

TEST_F(TimersPageTest, BoxCaptionsFollowTheDaysAndTheFocusedTimer)
{
    TimersPage *page = Open();
    // A title of some kind has to be there first, or the check that the click clears it would
    // prove nothing.
    page->timersBox()->setTitle(QStringLiteral("old"));
    DBGrid *days = page->daysGrid();
    days->setFocus();
    ClickCell(days, 1, 1);
    EXPECT_EQ(page->timersBox()->title(), "") << "a click on a day clears the timers' caption";
    EXPECT_EQ(dm.CDSet_Time_Day.recNo(), 2);

    // The click above made day 2 current, so this names timer 4 of day 2, which is row 3 of the
    // timers grid.
    SetRow(dm.CDSet_Time_Timers, 4, QStringLiteral("_Nome"), QStringLiteral("RIEGO"));
    DBGrid *timers = page->timersGrid();
    timers->setFocus();
    ClickCell(timers, 3, 2);
    // repaint() paints at once, so a caption that is set while the grid paints is in place before
    // it is read.
    timers->viewport()->repaint();
    EXPECT_EQ(page->linksBox()->title(), "RIEGO");

    // The warning time combo writes the installation's field.
    DBComboBox *warning = page->warningTimeCombo();
    EXPECT_EQ(warning->items(), WarningTimeTexts().items());
    // The field keeps the index of the entry as a number, not its text: choosing entry 4 must
    // store 4.
    warning->setCurrentIndex(4);
    Q_EMIT warning->activated(4);
    Settle();
    EXPECT_EQ(dm.CDSet_Tarnovelle.state(), ds::DatasetState::Browse);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_Timer_TempoPreavviso").asInteger(), 4);
}

TEST_F(TimersPageTest, ScriptWritesAndReadsTheTimersAndKeepsEveryLevelsRow)
{
    TimersPage *page = Open();
    // The sections must be registered before the panel emulator is configured, since it takes its
    // layout from the same registry. Only then can a transfer run.
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();

    // Day 2 and then timer 3 become current, so the link rows written below belong to that timer.
    // The periods and the warning time do not hang on a day or timer.
    dm.CDSet_Time_Day.setRecNo(2);
    SetRow(dm.CDSet_Time_Timers, 3, QStringLiteral("_Ora"), QStringLiteral("07:30"));
    SetRow(dm.CDSet_Time_Timers, 3, QStringLiteral("_DataEsclusione5"), true);
    SetRow(dm.CDSet_Time_Utenti, 4, QStringLiteral("_OnOff"), kOn);
    SetRow(dm.CDSet_Time_Parziali, 2, QStringLiteral("_OnOff"), kOff);
    SetRow(dm.CDSet_Time_Uscite, 1, QStringLiteral("_OnOff"), kOn);
    SetRow(dm.CDSet_Time_Esclusione_Data, 6, QStringLiteral("_Data1"), QStringLiteral("24/12"));
    SetRow(dm.CDSet_Time_Esclusione_Data, 6, QStringLiteral("_Data2"), QStringLiteral("06/01"));
    SetRow(dm.CDSet_Tarnovelle, 1, QStringLiteral("_Timer_TempoPreavviso"), 3);
    // With true the page is written to the panel, with false, further down, it is read back. This
    // is an ASSERT because reading back means nothing if the write did not finish.
    ASSERT_EQ(Run(11, true), 63) << view.messages.join(u'|').toStdString();

    // Forget it all, stand somewhere else on every level, then read it back.
    SetRow(dm.CDSet_Time_Timers, 3, QStringLiteral("_Ora"), QStringLiteral("00:00"));
    SetRow(dm.CDSet_Time_Timers, 3, QStringLiteral("_DataEsclusione5"), false);
    SetRow(dm.CDSet_Time_Utenti, 4, QStringLiteral("_OnOff"), kNone);
    SetRow(dm.CDSet_Time_Parziali, 2, QStringLiteral("_OnOff"), kNone);
    SetRow(dm.CDSet_Time_Uscite, 1, QStringLiteral("_OnOff"), kNone);
    SetRow(dm.CDSet_Time_Esclusione_Data, 6, QStringLiteral("_Data1"), QStringLiteral("00/00"));
    SetRow(dm.CDSet_Tarnovelle, 1, QStringLiteral("_Timer_TempoPreavviso"), 0);
    // Positions go from the top level down, because moving a day or a timer changes the rows
    // beneath it. Each cursor ends on another record than the one written above, so the read has
    // to store its data away from where the user stands.
    dm.CDSet_Time_Day.setRecNo(5);
    dm.CDSet_Time_Timers.setRecNo(2);
    dm.CDSet_Time_Utenti.setRecNo(6);
    dm.CDSet_Time_Parziali.setRecNo(3);
    dm.CDSet_Time_Uscite.setRecNo(4);
    dm.CDSet_Time_Esclusione_Data.setRecNo(7);
    Settle();
    const std::vector<DBGrid *> grids = {page->daysGrid(),    page->timersGrid(),     page->usersGrid(),
                                         page->periodsGrid(), page->partitionsGrid(), page->outputsGrid()};
    std::vector<int> rows;
    for (DBGrid *g : grids)
        rows.push_back(g->currentRow());
    // Each row is the record number less one, in the order of the grids: day 5, timer 2, user 6,
    // period 7, partition 3, output 4.
    EXPECT_EQ(rows, (std::vector<int>{4, 1, 5, 6, 2, 3}));
    ASSERT_EQ(Run(11, false), 63) << view.messages.join(u'|').toStdString();
    Settle();

    std::vector<int> after;
    for (DBGrid *g : grids)
        after.push_back(g->currentRow());
    EXPECT_EQ(after, rows) << "every level keeps its row";
    EXPECT_EQ(dm.CDSet_Time_Day.recNo(), 5);
    EXPECT_EQ(dm.CDSet_Time_Timers.recNo(), 2);

    // The cursors stayed on day 5, so the test goes back to day 2 and then timer 3 to reach the
    // values that were read. The link checks below depend on this position.
    dm.CDSet_Time_Day.setRecNo(2);
    dm.CDSet_Time_Timers.setRecNo(3);
    EXPECT_EQ(dm.CDSet_Time_Timers.fieldByName("_Ora").asString(), "07:30");
    EXPECT_TRUE(dm.CDSet_Time_Timers.fieldByName("_DataEsclusione5").asBoolean());
    EXPECT_EQ(Value(dm.CDSet_Time_Utenti, 4, QStringLiteral("_OnOff")).toString(), kOn);
    EXPECT_EQ(Value(dm.CDSet_Time_Parziali, 2, QStringLiteral("_OnOff")).toString(), kOff);
    EXPECT_EQ(Value(dm.CDSet_Time_Uscite, 1, QStringLiteral("_OnOff")).toString(), kOn);
    EXPECT_EQ(Value(dm.CDSet_Time_Esclusione_Data, 6, QStringLiteral("_Data1")).toString(), "24/12");
    EXPECT_EQ(Value(dm.CDSet_Time_Esclusione_Data, 6, QStringLiteral("_Data2")).toString(), "06/01");
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_Timer_TempoPreavviso").asInteger(), 3);
    Settle();
    // The grids show what was read.
    DBGrid *timers = page->timersGrid();
    EXPECT_EQ(timers->model()->data(timers->model()->index(2, timers->columnOfField(QStringLiteral("_Ora")))),
              "07:30");
    EXPECT_TRUE(ShowsPushedCross(timers, 2, timers->columnOfField(QStringLiteral("_DataEsclusione5"))));
}

// Values typed in a grid cell pass through the real editor and are corrected part by part when
// stored: in "25:70" the hour becomes 23 and the minutes 59, and "45/13" becomes "31/12". Values
// within range are kept as typed.
TEST_F(TimersPageTest, TypedTimesAndDatesGoThroughTheStoresRules)
{
    TimersPage *page = Open();
    struct Row
    {
        DBGrid *grid;
        ds::Dataset *dataset;
        const char *field;
        const char *typed;
        const char *stored;
    };
    const Row table[] = {
        {page->timersGrid(), &dm.CDSet_Time_Timers, "_Ora", "25:70", "23:59"},
        {page->timersGrid(), &dm.CDSet_Time_Timers, "_Ora", "06:45", "06:45"},
        {page->periodsGrid(), &dm.CDSet_Time_Esclusione_Data, "_Data1", "45/13", "31/12"},
        {page->periodsGrid(), &dm.CDSet_Time_Esclusione_Data, "_Data2", "01/05", "01/05"},
    };
    for (const Row &r : table) {
        SCOPED_TRACE(std::string(r.field) + " " + r.typed);
        const QString field = QString::fromLatin1(r.field);
        const int column = r.grid->columnOfField(field);
        r.grid->setFocus();
        // Every case uses row 1, which is record 2, the one read at the end. The cell has to be
        // current before its editor is opened.
        r.grid->setCurrentCell(1, column);
        Settle();
        r.grid->edit(r.grid->tableModel()->index(1, column));
        Settle();
        // The grid makes the editor itself, so the test finds it as the widget that holds the
        // focus after edit().
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(r.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        // Return closes the editor, but the record may still be in edit. It is posted so that the
        // clone reads what was stored.
        PostWhenEditing(*r.dataset);
        EXPECT_EQ(Value(*r.dataset, 2, field).toString(), QString::fromLatin1(r.stored));
    }
}

// The two selected rows start with different values, none in record 1 and disabled in record 3. If
// leaving the combo wrote any single value to the selection, at least one of them would change.
TEST_F(TimersPageTest, LeavingTheActionComboWithoutAChoiceChangesNoRow)
{
    TimersPage *page = Open();
    DBGrid *users = page->usersGrid();
    const int onOff = users->columnOfField(QStringLiteral("_OnOff"));
    SetRow(dm.CDSet_Time_Utenti, 3, QStringLiteral("_OnOff"), kOff);
    users->setFocus();
    ClickCell(users, 0, onOff);
    ClickCell(users, 2, onOff, Qt::ControlModifier);
    ASSERT_TRUE(page->usersCombo()->isVisible());
    // Only the leaving signal is sent, with no activated() before it, as when the pointer moves
    // away from an open combo.
    Q_EMIT page->usersCombo()->mouseLeft();
    Settle();
    EXPECT_FALSE(page->usersCombo()->isVisible());
    EXPECT_EQ(dm.CDSet_Time_Utenti.state(), ds::DatasetState::Browse);
    for (int n = 1; n <= dm.CDSet_Time_Utenti.recordCount(); ++n)
        EXPECT_EQ(Value(dm.CDSet_Time_Utenti, n, QStringLiteral("_OnOff")).toString(), n == 3 ? kOff : kNone)
            << n;
}
