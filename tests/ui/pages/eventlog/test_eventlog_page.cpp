// The EVENTOS page offscreen: order by column title, the literal filter and its pop-up, the jump to
// an event's object, the CSV bytes and a failed export, the log read from the panel emulator by
// command 102, and a screenshot.
#include "emulator/eventlogimage.h"
#include "link/scripts.h"
#include "link/sections/eventlog.h"
#include "link/sections/sections.h"
#include "platform/ui/scripteddialogs.h"
#include "ui/grid/grid.h"
#include "ui/grid/sortdataset.h"
#include "ui/pages/eventlog/eventlogpage.h"
#include "ui/support/pagefixture.h"
#include "ui/widgets/tabhighlight.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

using emu::EventRecord;

namespace {

// Fixture with the page already built over the shared log dataset. Most tests fill the log through
// Seed without any link; only the transfer test goes through the emulated panel.
class EventLogPageTest : public PageFixture
{
  protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page = Build<EventLogPage>(EventLogPage::Entry());
        ASSERT_NE(page, nullptr);
    }

    // Turns the records into a memory image and lets RebuildLog decode it, so the log rows come
    // from the link's own decoder and are not set field by field. Tests that need object names
    // write them to their tables first.
    void Seed(const std::vector<EventRecord> &records)
    {
        const std::vector<uint8_t> image = emu::EventLogImage(records);
        lnk::eventlog::RebuildLog(dm, image);
        Settle();
    }

    // Record numbers start at 1, and the cursor stays on the changed record.
    void Set(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }

    // A column of the log in its current order, filter and range.
    QStringList Column(const char *field)
    {
        QStringList values;
        // The walk runs on a clone, so the page's current row does not move while a test reads the
        // column.
        auto cursor = dm.CDSet_Log.clone(true);
        for (cursor->first(); !cursor->eof(); cursor->next())
            values << cursor->fieldByName(QString::fromLatin1(field)).asString();
        return values;
    }

    // Selects the cell of `field` in the row of record `id`.
    void SelectCell(int id, const char *field)
    {
        // _ID counts the log records from 0 in the order they were seeded, whatever the sorting.
        // recNo starts at 1 and grid rows at 0, hence the subtraction below.
        ASSERT_TRUE(dm.CDSet_Log.locate("_ID", id));
        Settle();
        page->grid()->setCurrentCell(dm.CDSet_Log.recNo() - 1, page->grid()->columnOfField(field));
        Settle();
    }

    EventLogPage *page = nullptr;
};

// A record on the full hour in March 2024: At(1, 0, 14, 12) is event 1, argument 0, on 14/03/2024
// at 12:00. Only day and hour vary, which keeps the expected orders easy to work out.
EventRecord At(uint8_t id, uint8_t arg, uint8_t day, uint8_t hour, uint8_t flags = 0x01)
{
    return {id, arg, hour, 0, day, 3, 24, 0, flags};
}

} // namespace

TEST_F(EventLogPageTest, TitleClicksOrderAscendingThenDescending)
{
    // The times are deliberately out of step with the ids: record 1 at 9:00 precedes record 0 at
    // 12:00, and record 2 is a day later. The date order 1, 0, 2 therefore cannot be confused with
    // the id order.
    Seed({At(1, 0, 14, 12), At(2, 0, 14, 9), At(3, 1, 15, 8)});
    DBGrid *grid = page->grid();
    const int dateColumn = grid->columnOfField("_DataOra1");
    EXPECT_EQ(Column("_ID"), (QStringList{"1", "0", "2"}));

    const int idColumn = grid->columnOfField("_ID");
    emit grid->titleClicked(idColumn);
    // The index name carries the field and the direction, A or D. Clicks on the same title
    // alternate between the two, and another column starts again at ascending.
    EXPECT_EQ(dm.CDSet_Log.indexName(), "_ID__IdxA");
    EXPECT_EQ(Column("_ID"), (QStringList{"0", "1", "2"}));
    emit grid->titleClicked(idColumn);
    EXPECT_EQ(dm.CDSet_Log.indexName(), "_ID__IdxD");
    EXPECT_EQ(Column("_ID"), (QStringList{"2", "1", "0"}));
    emit grid->titleClicked(idColumn);
    EXPECT_EQ(dm.CDSet_Log.indexName(), "_ID__IdxA");

    emit grid->titleClicked(dateColumn);
    // The second click reverses the date order 1, 0, 2 into 2, 0, 1.
    emit grid->titleClicked(dateColumn);
    EXPECT_EQ(Column("_ID"), (QStringList{"2", "0", "1"}));

    // A name no field has changes nothing; BORRAR FILTRO goes back to the date order.
    EXPECT_FALSE(SortClientDataSet(dm.CDSet_Log, "20/03/2024 10:00:00"));
    EXPECT_EQ(Column("_ID"), (QStringList{"2", "0", "1"}));
    page->Action12Execute();
    EXPECT_EQ(dm.CDSet_Log.indexName(), QString());
    EXPECT_EQ(Column("_ID"), (QStringList{"1", "0", "2"}));
}

TEST_F(EventLogPageTest, TheFilterMatchesTheCellTextLiterally)
{
    // The names are chosen in pairs. As a wildcard pattern, "Zona 100%" would also match "Zona
    // 1005" and "O'Brien_1" would match "O'BrienX1", so a filter that is not literal lets two rows
    // through.
    Set(dm.CDSet_Ingressi, 1, "_Nome", "Zona 100%");
    Set(dm.CDSet_Ingressi, 2, "_Nome", "Zona 1005");
    Set(dm.CDSet_Ingressi, 3, "_Nome", "O'Brien_1");
    Set(dm.CDSet_Ingressi, 4, "_Nome", "O'BrienX1");
    Seed({At(3, 1, 14, 10), At(3, 2, 14, 11), At(3, 3, 14, 12), At(3, 4, 14, 13), At(1, 0, 15, 10, 0x02)});

    SelectCell(0, "_Arg1");
    page->Action11Execute();
    EXPECT_TRUE(dm.CDSet_Log.filtered());
    EXPECT_EQ(Column("_ID"), (QStringList{"0"}));
    page->Action12Execute();

    SelectCell(2, "_Arg1");
    page->Action11Execute();
    EXPECT_EQ(Column("_ID"), (QStringList{"2"}));
    // The apostrophe is doubled in the filter expression, since a single one would end the quoted
    // text early.
    EXPECT_TRUE(dm.CDSet_Log.filterText().contains("O''Brien_1"));
    page->Action12Execute();

    SelectCell(1, "_DataOra1");
    page->Action11Execute();
    EXPECT_EQ(Column("_ID"), (QStringList{"1"}));
    page->Action12Execute();

    // Record 4 is the only one seeded with other flags, and the category follows from them, so its
    // category filters down to that row.
    SelectCell(4, "_Categoria1");
    page->Action11Execute();
    EXPECT_EQ(Column("_ID"), (QStringList{"4"}));
    page->Action12Execute();

    // Columns _ID and _ColorEvent filter nothing, and their pop-up has no FILTRI.
    for (const char *field : {"_ID", "_ColorEvent"}) {
        SCOPED_TRACE(field);
        SelectCell(0, field);
        // Called directly, not through the menu, so the action itself has to refuse these columns.
        page->Action11Execute();
        EXPECT_FALSE(dm.CDSet_Log.filtered());
        page->PopupMenu1Popup();
        EXPECT_FALSE(page->popupMenu()->findChild<QMenu *>("FILTRI")->isEnabled());
    }
    SelectCell(0, "_Arg1");
    // The pop-up is prepared afresh for the current cell: FILTRI, disabled for the two columns
    // above, is enabled again here and its entry quotes the cell's text.
    page->PopupMenu1Popup();
    auto *filters = page->popupMenu()->findChild<QMenu *>("FILTRI");
    EXPECT_TRUE(filters->isEnabled());
    EXPECT_EQ(filters->findChild<QAction *>("FILTRAPER1")->text(), "FILTRAR POR... Zona 100% (- - - -)");
}

TEST_F(EventLogPageTest, ThePopUpOfAnEmptyLogHasNoFilters)
{
    dm.CDSet_Log.emptyDataSet();
    Settle();
    page->grid()->setCurrentCell(0, 4);
    page->PopupMenu1Popup();
    EXPECT_FALSE(page->popupMenu()->findChild<QMenu *>("FILTRI")->isEnabled());
    // Run although the menu is disabled: with no record under the cursor the action must leave the
    // log unfiltered.
    page->Action11Execute();
    EXPECT_FALSE(dm.CDSet_Log.filtered());
}

TEST_F(EventLogPageTest, AClickOnAnEventShowsItsObject)
{
    struct Case
    {
        int id, arg;
        int page;                // -1: nothing shown
        // A pointer to member, so the table can name a dataset of the data module; dm.*c.moved
        // applies it.
        ds::Dataset TDM::*moved; // null: no dataset moves
        int row;                 // the row it lands on
    };
    const int radios = dm.CDSet_DeviceRadio.recordCount();
    // Partitions count their argument from 0, so argument 2 lands on row 3, while zones and users
    // count from 1, so argument 5 lands on row 5.
    std::vector<Case> cases{
        {1, 2, 6, &TDM::CDSet_Parziali, 3},
        {3, 5, 1, &TDM::CDSet_Ingressi, 5},
        {9, 4, 0, &TDM::CDSet_Utenti, 4},
        {13, 0, 5, nullptr, 0},
        {27, 0, 3, nullptr, 0},
        {4, 1, -1, nullptr, 0},
        {3, 0, 1, &TDM::CDSet_Ingressi, 1},   // row 0 moves nothing (stays on row 1)
        {3, 250, 1, &TDM::CDSet_Ingressi, 1}, // beyond the table: the page only
    };
    // The radio case needs a second radio to land on, so it is added only where the installation
    // has one.
    if (radios >= 2) cases.push_back({48, 2, 8, &TDM::CDSet_DeviceRadio, 2});
    std::vector<EventRecord> records;
    for (const Case &c : cases)
        records.push_back(At(uint8_t(c.id), uint8_t(c.arg), 14, uint8_t(records.size())));
    Seed(records);
    QAction *select = page->action("Action16");
    ASSERT_NE(select, nullptr);

    // Unchecked, or while a transfer runs, a click does nothing.
    SelectCell(0, "_Arg1");
    page->DBGrid1CellClick();
    EXPECT_EQ(host->currentPage(), 0);
    select->trigger();
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(select->text(), "Deactivar/Seleccion");
    // The jump is armed now, so it is the running transfer alone that holds this click back. The
    // flag is cleared again for the cases below.
    host->busy = true;
    page->DBGrid1CellClick();
    EXPECT_EQ(host->currentPage(), 0);
    host->busy = false;

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE("event " + std::to_string(c.id) + " arg " + std::to_string(c.arg));
        // Rewinds the tables, so each case starts from row 1 and a row left by the case before
        // cannot pass for a jump.
        for (ds::Dataset TDM::*d : {&TDM::CDSet_Parziali, &TDM::CDSet_Ingressi, &TDM::CDSet_Utenti})
            (dm.*d).first();
        host->pageControl()->setCurrentIndex(EventLogPage::kPage);
        SelectCell(int(i), "_Arg1");
        page->DBGrid1CellClick();
        Settle();
        // An event without an object keeps the log in front, and the highlight left by the
        // previous case has to be gone as well.
        if (c.page < 0) {
            EXPECT_EQ(host->currentPage(), EventLogPage::kPage);
            for (int p = 0; p < host->pageControl()->count(); ++p)
                EXPECT_FALSE(TabHighlighted(host->pageControl(), p)) << p;
            continue;
        }
        EXPECT_EQ(host->currentPage(), c.page);
        EXPECT_TRUE(TabHighlighted(host->pageControl(), c.page));
        if (c.moved) {
            EXPECT_EQ((dm.*c.moved).recNo(), c.row);
        }
    }
    select->trigger();
    EXPECT_EQ(select->text(), "Activar/Seleccion");
}

TEST_F(EventLogPageTest, CsvBytes)
{
    // The three names cover the separator and quotes, a leading equals sign and letters outside
    // ASCII. The first is enclosed in quotes with the inner ones doubled; the second gets an
    // apostrophe, so that a spreadsheet takes it as text and not as a formula.
    Set(dm.CDSet_Ingressi, 1, "_Nome", "Puerta; \"Sur\"");
    Set(dm.CDSet_Ingressi, 2, "_Nome", "=SUMA(A1)");
    Set(dm.CDSet_Ingressi, 3, "_Nome", "Cocina Ñandú");
    Seed({At(3, 1, 14, 10, 0x82), At(3, 2, 14, 11), At(3, 3, 15, 12, 0x03)});
    // Placed off the first row, so the check after the export proves that writing the whole log
    // puts the cursor back.
    dm.CDSet_Log.setRecNo(2);
    const QStringList titles{"N°",      "TIPO DE EVENTO", "DESCRIPCIÓN DEL EVENTO",
                             "OBJECTO", "LEIDO",          "FECHA/HORA"};
    const QStringList fields{"_ID", "_Categoria1", "_IDEvento1", "_Arg1", "_Reading1", "_DataOra1"};
    const QByteArray csv = EventLogCsv(dm.CDSet_Log, titles, fields);
    const QString want =
        QStringLiteral("N°;TIPO DE EVENTO;DESCRIPCIÓN DEL EVENTO;OBJECTO;LEIDO;FECHA/HORA;\r\n"
                       "0;ALARMAS;Alarma;\"Puerta; \"\"Sur\"\" (- - - -)\";NO LEIDO;14/03/2024 10:00:00;\r\n"
                       "1;ARMDO / DESARMADO;Alarma;'=SUMA(A1) (- - - -);'---;14/03/2024 11:00:00;\r\n"
                       "2;FALLAS;Alarma;Cocina Ñandú (- - - -);'---;15/03/2024 12:00:00;\r\n");
    EXPECT_EQ(QString::fromUtf8(csv), want);
    EXPECT_EQ(dm.CDSet_Log.recNo(), 2);

    // The end-of-memory row: every text guarded.
    Seed({});
    // section picks the second line, the one after the titles. An empty log still yields one row,
    // whose date is blank, hence the two semicolons at its end.
    EXPECT_EQ(QString::fromUtf8(EventLogCsv(dm.CDSet_Log, titles, fields)).section("\r\n", 1, 1),
              "0;'----------- END MEMORY -----------;'----------- END MEMORY -----------;"
              "'----------- END MEMORY -----------;'---;;");
}

TEST_F(EventLogPageTest, ExportWritesAnOwnerOnlyFileOrReportsWhyNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Seed({At(1, 0, 14, 10), At(2, 0, 14, 11)});
    dm.CDSet_Log.setRecNo(2);
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);

    // The scripted dialog answers with a name that has no extension; the export adds ".csv".
    script.files.push_back(dir.filePath("log"));
    page->action("Action22")->trigger();
    QFile file(dir.filePath("log.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(
        QStringLiteral("N°;TIPO DE EVENTO;DESCRIPCIÓN DEL EVENTO;OBJECTO;LEIDO;FECHA/HORA;\r\n").toUtf8()))
        << bytes.left(80).toStdString();
    // The title line and the two records, each closed by its own line end.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    script.files.push_back(dir.filePath("missing/folder/log.csv"));
    page->action("Action22")->trigger();
    // The single message belongs to this failure, so the export that succeeded reported nothing.
    ASSERT_EQ(script.texts().size(), 1u);
    EXPECT_TRUE(script.texts()[0].startsWith("EFCreateError error raised, with message : "))
        << script.texts()[0].toStdString();
    EXPECT_TRUE(script.texts()[0].contains("missing/folder/log.csv"));
    EXPECT_EQ(dm.CDSet_Log.recNo(), 2);
    // A failed export must also re-enable the dataset's controls, or the grid would stop following
    // the log.
    EXPECT_FALSE(dm.CDSet_Log.controlsDisabled());

    script.files.push_back(QString()); // cancelled: nothing written
    page->action("Action22")->trigger();
    EXPECT_EQ(script.texts().size(), 1u);
}

TEST_F(EventLogPageTest, TheLogAreaSwitch)
{
    QAction *area = page->action("Action19");
    ASSERT_TRUE(area->isChecked());
    area->trigger(); // hides the log
    EXPECT_FALSE(page->grid()->isVisible());
    for (const char *name : {"Action11", "Action12", "Action13", "Action16"})
        EXPECT_FALSE(page->action(name)->isEnabled()) << name;
    area->trigger();
    // This test does not bring the page to the front, and a child of a hidden page is never
    // visible, so the second half accepts that case.
    EXPECT_TRUE(page->grid()->isVisible() || !page->isVisible());
    for (const char *name : {"Action11", "Action12", "Action13", "Action16"})
        EXPECT_TRUE(page->action(name)->isEnabled()) << name;
}

// Command 102 (login, live status, the log) reads the emulator's memory into the page.
TEST_F(EventLogPageTest, TheLogIsReadFromThePanel)
{
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    Set(dm.CDSet_Ingressi, 1, "_Nome", "Puerta");
    emu::ServeEventLog(panel, {At(3, 1, 14, 10, 0x82), At(1, 0, 14, 11), At(4, 0, 15, 9, 0x83),
                               At(48, 0, 15, 10, 0x04), At(2, 0, 16, 8)});
    ShowPage(EventLogPage::kPage);
    ASSERT_EQ(Run(lnk::kCmdEventLog), 63);
    Settle();
    DBGrid *grid = page->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->index(0, grid->columnOfField("_Arg1")).data().toString(), "Puerta (- - - -)");
    EXPECT_EQ(grid->model()->index(0, grid->columnOfField("_Categoria1")).data().toString(), "ALARMAS");
    // The flag alternates by day, not by row: the two events of the 14th are True, the two of the
    // 15th False, and the one of the 16th True again.
    EXPECT_EQ(Column("_Log_ColorRowDate"), (QStringList{"True", "True", "False", "False", "True"}));

    // The colour cell of the alarm (row 1, not the focused row) and the band of a day.
    host->window().activateWindow();
    grid->setFocus();
    // The focus goes to the last row, so that its colour does not cover the cells sampled in rows
    // 0 to 2.
    grid->setCurrentCell(4, 3);
    Settle();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect colour = grid->cellRect(0, 0);
    EXPECT_EQ(shot.pixelColor(colour.center()), QColor(0xFF, 0x2B, 0x2B));
    const QRect grey = grid->cellRect(1, 2);
    // Sampled close to the lower left corner, where the background shows and the text is unlikely
    // to be hit. Row 1 is on a True day and grey, row 2 on a False day and white.
    EXPECT_EQ(shot.pixelColor(grey.left() + 3, grey.bottom() - 2), QColor(0xD1, 0xD1, 0xD1));
    const QRect white = grid->cellRect(2, 2);
    EXPECT_EQ(shot.pixelColor(white.left() + 3, white.bottom() - 2), QColor(Qt::white));
    const QRect focused = grid->cellRect(4, 3);
    EXPECT_EQ(shot.pixelColor(focused.left() + 3, focused.bottom() - 2), QColor(0x00, 0xFF, 0x00));
    EXPECT_FALSE(Screenshot("eventlog_page").isEmpty());
}

TEST_F(EventLogPageTest, TheHiddenListHoldsTheEventTextsByEventId)
{
    auto *texts = page->findChild<QComboBox *>("ComboBox1");
    ASSERT_NE(texts, nullptr);
    EXPECT_FALSE(texts->isVisible());
    // One entry for each id from 0 to 127, so an event id serves directly as the index; the loop
    // below compares a sample with the link's own texts.
    ASSERT_EQ(texts->count(), 128);
    EXPECT_EQ(texts->itemText(0), QString());
    for (int id : {1, 24, 93, 127})
        EXPECT_EQ(texts->itemText(id), lnk::eventlog::EventText(id)) << id;
    EXPECT_EQ(texts->itemText(127), "GSM Data network recovery:");
}
