// The EDICION DE TEXTO page offscreen: only words 1 to 30 take typing, word 0 and the fixed words
// are drawn apart, a title click orders the page's view and nothing else (the numbers, the saved
// catalogue, the message combos of the zones and outputs pages), and the page's script against the
// panel emulator.
#include "link/sections/messages.h"
#include "link/sections/sections.h"
#include "store/catalogue.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/outputs/outputspage.h"
#include "ui/pages/texts/textspage.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/support/pagefixture.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Grid column 0 is the word's number and column 1 the word. Numbers run from 0 to 186 and match
// the rows only while the grid is in number order, so tests find a word with RowOf once a title
// has been clicked.
class TextsPageTest : public PageFixture
{
  protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page = Build<TextsPage>(TextsPage::Entry());
        ASSERT_NE(page, nullptr);
        grid = page->vocabularyGrid();
        ShowPage(TextsPage::kPage);
    }
    void TearDown() override
    {
        // The vocabulary list is reached through free functions and not through the fixture, so it
        // is reset here to keep one test's words out of the next.
        ResetVocabularyList();
        PageFixture::TearDown();
    }

    // A word by its number, and the word's number of a grid row.
    QString Word(int number)
    {
        // Searches by _ID and not by position, so it holds in any sort order. It walks a clone,
        // which leaves the grid's current record alone.
        std::unique_ptr<ds::Dataset> c = dm.CDSet_Messaggi.clone();
        for (c->first(); !c->eof(); c->next())
            if (c->fieldByName(QStringLiteral("_ID")).asInteger() == number)
                return c->fieldByName(QStringLiteral("_Messaggio")).asString();
        return QStringLiteral("<none>");
    }
    void SetWord(int number, const QString &text)
    {
        // Moves the page's own dataset to the word and posts there. The number must exist, 0 to
        // 186, as there is no check after the loop. In a sorted view the post may move the row.
        ds::Dataset &m = dm.CDSet_Messaggi;
        for (m.first(); !m.eof(); m.next())
            if (m.fieldByName(QStringLiteral("_ID")).asInteger() == number) break;
        m.edit();
        m.fieldByName(QStringLiteral("_Messaggio")).setString(text);
        m.post();
    }
    int NumberAt(int row) { return grid->tableModel()->value(row, QStringLiteral("_ID")).toInt(); }
    int RowOf(int number)
    {
        // Walks the rows as now shown, so the result is good only until the next sort or change of
        // a word; -1 if the number is not there.
        for (int r = 0; r < grid->tableModel()->rowCount(); ++r)
            if (NumberAt(r) == number) return r;
        return -1;
    }
    // The rows' numbers top to bottom.
    std::vector<int> Numbers()
    {
        std::vector<int> n;
        for (int r = 0; r < grid->tableModel()->rowCount(); ++r)
            n.push_back(NumberAt(r));
        return n;
    }
    static std::vector<int> ByNumber()
    {
        // The order without sorting: row i holds word i.
        std::vector<int> n(187);
        for (int i = 0; i < 187; ++i)
            n[size_t(i)] = i;
        return n;
    }
    void ClickTitle(DBGrid *g, int column)
    {
        // Clicks the middle of the title, away from the section edges where a press would start a
        // resize. A section at x 60 and 200 wide is clicked at 60 + 100 = 160.
        QHeaderView *h = g->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
        Settle();
    }
    static void Click(DBGrid *g, int row, int column)
    {
        // Scrolls first, because the rectangle of a row out of view would put the click outside
        // the viewport.
        g->scrollTo(g->tableModel()->index(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, column).center());
        Settle();
    }
    // The share of a cell's pixels painted in a colour.
    static double Share(DBGrid *g, int row, int column, const QColor &colour)
    {
        // Counts exact matches only, so letters and their blended edges lower the share: 1500
        // matching pixels in a cell of 100 by 20 give 0.75. That is why the tests compare with 0.5
        // and 0.05 and not with 1 and 0.
        g->scrollTo(g->tableModel()->index(row, column));
        Settle();
        const QImage image = g->viewport()->grab().toImage();
        const QRect r = g->cellRect(row, column);
        int hits = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == colour) ++hits;
        return double(hits) / double(r.width() * r.height());
    }
    // Whether the grid lets the word of a row be typed over, with the focus on the word column.
    bool Typable(int row)
    {
        grid->setCurrentCell(row, 1);
        Settle();
        return grid->tableModel()->flags(grid->tableModel()->index(row, 1)) & Qt::ItemIsEditable;
    }

    TextsPage *page = nullptr;
    DBGrid *grid = nullptr;
};

} // namespace

TEST_F(TextsPageTest, OnlyWordsOneToThirtyTakeTypingWhateverTheOrder)
{
    ASSERT_EQ(grid->objectName(), "DBGrid43");
    ASSERT_EQ(grid->tableModel()->rowCount(), 187);
    // Gives word 40 a text that sorts near the top, so that its row differs from its number once
    // the grid is sorted. The loop asserts just that, to be sure the title click worked.
    SetWord(40, QStringLiteral("AAAA"));
    const struct
    {
        // The cases sit on both sides of each limit, 0 and 1, 30 and 31, with the last word, 186,
        // at the end.
        int number;
        bool typable;
    } cases[] = {{0, false}, {1, true}, {17, true}, {30, true}, {31, false}, {40, false}, {186, false}};
    for (bool sorted : {false, true}) {
        // The grid stays sorted after the loop, and the typing below depends on it.
        if (sorted) ClickTitle(grid, 1);
        ASSERT_EQ(sorted, RowOf(40) != 40);
        for (const auto &c : cases)
            EXPECT_EQ(Typable(RowOf(c.number)), c.typable) << c.number << (sorted ? " sorted" : "");
        // The number column never takes typing.
        grid->setCurrentCell(RowOf(5), 0);
        Settle();
        EXPECT_FALSE(grid->tableModel()->flags(grid->tableModel()->index(RowOf(5), 0)) & Qt::ItemIsEditable);
        // The model itself must refuse the value; the missing edit flag only keeps the view from
        // opening an editor.
        EXPECT_FALSE(grid->tableModel()->setData(grid->tableModel()->index(RowOf(5), 0), 99));
    }

    // Typed into the sorted grid: word 30 changes and the zones that speak it follow; word 31 and
    // word 0 refuse the text.
    dm.CDSet_Ingressi.first();
    dm.CDSet_Ingressi.edit();
    // Points the second message of the first zone at word 30 before the typing, so its stored text
    // has to follow the change.
    dm.CDSet_Ingressi.fieldByName(QStringLiteral("_IMsg2")).setInteger(30);
    dm.CDSet_Ingressi.post();
    const QString fixed = Word(31);
    for (int number : {30, 31, 0}) {
        // Looked up anew for each number, because typing "COCINA" into word 30 can move rows in
        // the sorted grid.
        const QModelIndex cell = grid->tableModel()->index(RowOf(number), 1);
        grid->setCurrentCell(cell.row(), 1);
        grid->setFocus();
        Settle();
        grid->edit(cell);
        // A refused cell opens no editor, so indexWidget gives null there and the keys are sent to
        // the grid itself.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        EXPECT_EQ(editor != nullptr, number == 30) << number;
        if (!editor) {
            EXPECT_FALSE(grid->tableModel()->setData(cell, QStringLiteral("COCINA")));
        }
        // Typed on a refused cell, the keys neither move to a word that starts with them nor open
        // that word's editor.
        QWidget *typed = editor ? static_cast<QWidget *>(editor) : grid;
        QTest::keyClicks(typed, QStringLiteral("COCINA"));
        QTest::keyClick(typed, Qt::Key_Return);
        Settle();
        // Checked by number and not by row: word 30 may have moved to its new place, and the
        // current cell must have gone with it.
        EXPECT_EQ(NumberAt(grid->currentRow()), number);
    }
    EXPECT_EQ(Word(30), "COCINA");
    EXPECT_EQ(Word(31), fixed);
    EXPECT_EQ(Word(0), "-");
    dm.CDSet_Ingressi.first();
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName(QStringLiteral("_Msg2")).asString(), "COCINA");
    EXPECT_EQ(dm.CDSet_Messaggi.state(), ds::DatasetState::Browse);
    // No row is added from the grid.
    grid->setCurrentCell(grid->tableModel()->rowCount() - 1, 1);
    // Down on the last row and Insert are the usual keys for adding a record to a database grid.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    Settle();
    EXPECT_EQ(dm.CDSet_Messaggi.recordCount(), 187);
    // A row that was added but not yet posted would show in the state, even if the count did not
    // change.
    EXPECT_EQ(dm.CDSet_Messaggi.state(), ds::DatasetState::Browse);
}

TEST_F(TextsPageTest, WordZeroAndTheFixedWordsAreDrawnApart)
{
    SetMainWindowTexts(&host->window());
    EXPECT_EQ(grid->columnTitle(1), "ETIQUETA");
    SetWord(3, QStringLiteral("PUERTA"));
    // Puts the current cell on row 1, which none of the checks measures, so its highlight cannot
    // spoil a colour share.
    grid->setCurrentCell(1, 0);
    Settle();
    const QColor fixed(214, 214, 214);
    EXPECT_GT(Share(grid, 0, 0, GridColors::GrayText), 0.5);
    EXPECT_GT(Share(grid, 0, 1, GridColors::GrayText), 0.5);
    EXPECT_LT(Share(grid, 3, 1, fixed), 0.05);
    // Words 30 and 31 are the two sides of the limit: the first has the normal background, the
    // second the grey one.
    EXPECT_LT(Share(grid, 30, 1, fixed), 0.05);
    EXPECT_GT(Share(grid, 31, 1, fixed), 0.5);
    EXPECT_GT(Share(grid, 186, 1, fixed), 0.5);
    EXPECT_LT(Share(grid, 31, 0, fixed), 0.05); // only the word is grey
    // Share scrolled the grid to each cell it measured, so the picture needs the top rows back.
    grid->scrollToTop();
    EXPECT_FALSE(Screenshot("texts").isEmpty());
}

TEST_F(TextsPageTest, TheOrderIsThePagesViewOnly)
{
    SetWord(40, QStringLiteral("AAAA"));
    // Words 40 and 2 now sort far apart, and against their numbers: 40 stands above 2 in ascending
    // order and below it in descending order.
    SetWord(2, QStringLiteral("ZZZZ"));
    // Ascending, descending, ascending again; the numbers stay with their words.
    ClickTitle(grid, 1);
    const std::vector<int> ascending = Numbers();
    ASSERT_NE(ascending, ByNumber());
    EXPECT_LT(RowOf(40), RowOf(2));
    // Compares neighbours with "less or equal", so equal words may follow each other.
    for (int r = 1; r < 187; ++r)
        EXPECT_LE(grid->tableModel()->text(r - 1, "_Messaggio"), grid->tableModel()->text(r, "_Messaggio"))
            << r;
    ClickTitle(grid, 1);
    EXPECT_GT(RowOf(40), RowOf(2));
    ClickTitle(grid, 1);
    // The whole list of numbers must come back, so words with equal text must also return to the
    // same order.
    EXPECT_EQ(Numbers(), ascending);
    EXPECT_EQ(Word(40), "AAAA");
    EXPECT_EQ(Word(2), "ZZZZ");
    ClickTitle(grid, 0);
    EXPECT_EQ(Numbers(), ByNumber());
    // Sorts by word again, so that the save below happens while the view is out of number order.
    ClickTitle(grid, 1);
    SetMainWindowTexts(&host->window());
    EXPECT_FALSE(Screenshot("texts_sorted").isEmpty());

    // Saved while sorted, opened again: the words by number.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("texts.cds"));
    CatalogueFile file(dm.CDSet_Tarnovelle);
    ASSERT_TRUE(file.Save(path).ok());
    // Changed after the save, so "AAAA" can only come back from the file.
    SetWord(40, QStringLiteral("CAMBIADO"));
    ASSERT_TRUE(file.Load(path).ok());
    // The page is told by hand, as no main window runs here to do it. The sort is gone after this:
    // the index name is empty and the rows are in number order.
    page->installationOpened();
    Settle();
    EXPECT_EQ(dm.CDSet_Messaggi.indexName(), "");
    EXPECT_EQ(Numbers(), ByNumber());
    EXPECT_EQ(Word(40), "AAAA");
    // A second data module reads the same file, so the check does not rest on anything the first
    // one still holds in memory.
    TDM other;
    ASSERT_TRUE(CatalogueFile(other.CDSet_Tarnovelle).Load(path).ok());
    std::unique_ptr<ds::Dataset> c = other.CDSet_Messaggi.clone();
    c->setIndexFieldNames(QString()); // the rows as stored
    int n = 0;
    // The position must equal the number on each row: the first record read is word 0, the next
    // word 1, up to 186.
    for (c->first(); !c->eof(); c->next(), ++n)
        EXPECT_EQ(c->fieldByName(QStringLiteral("_ID")).asInteger(), n);
    EXPECT_EQ(n, 187);
}

TEST_F(TextsPageTest, ASortedVocabularyGivesTheZonesAndOutputsTheRightNumbers)
{
    auto *zones = Build<ZonesPage>(ZonesPage::Entry());
    auto *outputs = Build<OutputsPage>(OutputsPage::Entry());
    ASSERT_TRUE(zones && outputs);
    SetWord(40, QStringLiteral("AAAA"));
    SetWord(2, QStringLiteral("ZZZZ"));
    // What the loop needs to run the same steps on both pages: the tab, the sub-page with the
    // messages, and the grid, combo and records there.
    struct Case
    {
        int page;
        QTabWidget *subPages;
        int messagesSubPage;
        DBGrid *grid;
        InPlaceCombo *combo;
        ds::Dataset *records;
    } cases[] = {
        {1, zones->pageControl(), 1, zones->messagesGrid(), zones->messageCombo(), &dm.CDSet_Ingressi},
        {2, outputs->pageControl(), 0, outputs->messagesGrid(), outputs->messageCombo(), &dm.CDSet_Uscite},
    };
    // Reads from a clone, so looking at a result does not move the record of the page under test.
    const auto field = [](ds::Dataset *d, int recNo, const QString &name) {
        std::unique_ptr<ds::Dataset> c = d->clone();
        c->setRecNo(recNo);
        return c->fieldByName(name).value();
    };
    for (const Case &k : cases) {
        ShowPage(k.page);
        k.subPages->setCurrentIndex(k.messagesSubPage);
        Settle();
        // The combo is placed (hidden) on a cell, then the vocabulary is sorted on its page, then the
        // cell is clicked: the words and their numbers still agree.
        k.grid->setCurrentCell(1, 2);
        Settle();
        ShowPage(TextsPage::kPage);
        // The second pass clicks the same title once more, so the outputs page does not simply
        // repeat the sort state of the zones page.
        ClickTitle(grid, 1);
        ShowPage(k.page);
        Click(k.grid, 1, 2);
        ASSERT_TRUE(k.combo->isVisible()) << k.page;
        // Finds the entry by its text, so this half makes no assumption about where the word
        // stands in the combo.
        const int word = k.combo->findText(QStringLiteral("AAAA"));
        ASSERT_GE(word, 0);
        k.combo->setCurrentIndex(word);
        Q_EMIT k.combo->activated(word);
        Settle();
        EXPECT_EQ(field(k.records, 2, "_Msg2").toString(), "AAAA") << k.page;
        // The number is stored beside the text. An index taken from the sorted view would leave
        // the right word with a wrong number here.
        EXPECT_EQ(field(k.records, 2, "_IMsg2").toInt(), 40) << k.page;

        // Placed again on the sorted vocabulary: the words by number.
        Click(k.grid, 3, 1);
        ASSERT_TRUE(k.combo->isVisible()) << k.page;
        // The entry's index must be the word's number however the page is sorted, as choosing
        // entry 2 below stores number 2.
        EXPECT_EQ(k.combo->itemText(40), "AAAA");
        EXPECT_EQ(k.combo->itemText(2), "ZZZZ");
        EXPECT_EQ(VocabularyList().at(40), "AAAA");
        k.combo->setCurrentIndex(2);
        Q_EMIT k.combo->activated(2);
        Settle();
        EXPECT_EQ(field(k.records, 4, "_Msg1").toString(), "ZZZZ") << k.page;
        EXPECT_EQ(field(k.records, 4, "_IMsg1").toInt(), 2) << k.page;
    }
}

TEST_F(TextsPageTest, ThePagesScriptWritesAndReadsTheWordsKeepingTheOrder)
{
    lnk::RegisterSections(link.Registry(), dm);
    // Comes after the registration, since the panel is set up from the sections in the registry.
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    grid->setCurrentCell(7, 1);
    Settle();
    // The grid is still in number order here, so row 7 is word 7; after the title click this would
    // no longer hold.
    const QModelIndex seven = grid->tableModel()->index(7, 1);
    ASSERT_TRUE(grid->tableModel()->setData(seven, QStringLiteral("COCINA")));
    ClickTitle(grid, 1);
    // Cleared first, so the check after the run proves that the write set it.
    link.State().MessageListSynced = false;
    // True writes to the panel and false, further down, reads from it. The messages the script
    // showed are printed if it stops early.
    ASSERT_EQ(Run(TextsPage::kPage, true), lnk::kStepEnd) << view.messages.join(u'|').toStdString();
    EXPECT_TRUE(link.State().MessageListSynced);
    // Message 7: part 1, slot 3, without terminator.
    const std::vector<uint8_t> part1 = panel.Part(lnk::messages::kStep, 1);
    // Slots are 16 bytes and a part holds four: word 7 = 1 * 4 + 3, so it starts at byte 3 * 16 =
    // 48 of part 1.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(part1.data()) + 48, 6), "COCINA");

    // The panel's word 8 comes back into the sorted page.
    std::vector<uint8_t> part2 = panel.Part(lnk::messages::kStep, 2);
    // Word 8 = 2 * 4 + 0 is the first slot of part 2. The full 16 bytes are cleared, so nothing of
    // the old word is left behind the six new letters.
    std::fill(part2.begin(), part2.begin() + 16, 0);
    for (int i = 0; i < 6; ++i)
        part2[size_t(i)] = uint8_t("GARAJE"[i]);
    panel.SetPart(lnk::messages::kStep, 2, part2);
    dm.CDSet_Ingressi.first();
    dm.CDSet_Ingressi.edit();
    // The first zone's third message uses word 8, so its text must change when the word is read
    // from the panel.
    dm.CDSet_Ingressi.fieldByName(QStringLiteral("_IMsg3")).setInteger(8);
    dm.CDSet_Ingressi.post();
    // Leaves the current cell on word 100, found by number. After the read it must still be there,
    // though the new text of word 8 may have shifted the rows.
    grid->setCurrentCell(RowOf(100), 1);
    ASSERT_EQ(Run(TextsPage::kPage, false), lnk::kStepEnd) << view.messages.join(u'|').toStdString();
    Settle();
    EXPECT_EQ(Word(8), "GARAJE");
    EXPECT_EQ(Word(7), "COCINA");
    // Still the ascending index on the word, so the read did not put the page back in number
    // order.
    EXPECT_EQ(dm.CDSet_Messaggi.indexName(), "_Messaggio__IdxA");
    EXPECT_EQ(NumberAt(grid->currentRow()), 100);
    EXPECT_EQ(grid->tableModel()->text(RowOf(8), QStringLiteral("_Messaggio")), "GARAJE");
    // The shared list stays indexed by number although the page is sorted, and it must hold the
    // word just read.
    EXPECT_EQ(VocabularyList().at(8), "GARAJE");
    dm.CDSet_Ingressi.first();
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName(QStringLiteral("_Msg3")).asString(), "GARAJE");
}
