// The EVENTOS DEL SISTEMA page offscreen: the unavailable event 7 (painted, refusing clicks, typing
// and multi-row choices), the struck-out calls of events 19 to 23, phone titles that follow the
// phone book, and the page's write and read against the panel emulator.
#include "link/sections/sections.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/pages/systemevents/systemeventspage.h"
#include "ui/support/pagefixture.h"

#include <QTest>

namespace {

// Records count from 1 and grid rows from 0, so event 7 is grid row 6. SetRow and Value take
// record numbers, while ClickCell and HasRed take grid rows.
class SystemEventsPageTest : public PageFixture
{
  protected:
    // Moves the dataset's own cursor and leaves it on record n, which is why callers go back to
    // first() before they look at the grid.
    void SetRow(ds::Dataset &d, int n, const QString &field, const QVariant &value)
    {
        d.setRecNo(n);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }
    // Positions a clone and reads there, so a check does not move the record the page is on.
    QString Value(int n, int k)
    {
        auto c = dm.CDSet_Eventi_Sistema.clone(false);
        c->setRecNo(n);
        return c->fieldByName(QStringLiteral("_Tel%1").arg(k)).asString();
    }
    // Does not scroll, so the cell must already be in view. cellRect is in viewport coordinates,
    // hence the click goes to the viewport and not to the grid.
    static void ClickCell(DBGrid *grid, int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, column).center());
        Settle();
    }
    // Gives the eight phone fields of each event the first entry of PhoneNotifyList, so a later
    // change stands out against a known start.
    SystemEventsPage *Open()
    {
        auto *page = Build<SystemEventsPage>(SystemEventsPage::Entry());
        ShowPage(9);
        for (int e = 1; e <= dm.CDSet_Eventi_Sistema.recordCount(); ++e)
            for (int k = 1; k <= 8; ++k)
                SetRow(dm.CDSet_Eventi_Sistema, e, QStringLiteral("_Tel%1").arg(k), PhoneNotifyList().at(0));
        dm.CDSet_Eventi_Sistema.first();
        Settle();
        return page;
    }
    // The colour at the middle of a cell's text start.
    static bool HasRed(DBGrid *g, int row, int column)
    {
        // Looks for one pixel of exactly pure red anywhere in the cell; blended edge pixels do not
        // count. The cell must be scrolled into view first.
        const QImage image = g->viewport()->grab().toImage();
        const QRect r = g->cellRect(row, column);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) return true;
        return false;
    }
};

} // namespace

TEST_F(SystemEventsPageTest, EventSevenIsUnavailableForPaintClicksAndMultiRowChoices)
{
    auto *page = Open();
    DBGrid *g = page->eventsGrid();
    ASSERT_EQ(dm.CDSet_Eventi_Sistema.recordCount(), 23);
    const int tel1 = g->columnOfField(QStringLiteral("_Tel1"));
    g->refreshGrid();
    // Grabbing paints the viewport at once, so the cells have been drawn before isCrossed is
    // asked.
    g->viewport()->grab();
    EXPECT_TRUE(g->isCrossed(6, tel1));
    EXPECT_TRUE(g->isCrossed(6, g->columnOfField(QStringLiteral("_Nome"))));
    EXPECT_FALSE(g->isCrossed(5, tel1));
    for (int c = 1; c < g->columnDefCount(); ++c)
        EXPECT_FALSE(CellEnabled(*g, 6, c)) << c;

    // A click on event 7 opens no combo; on event 6 it does.
    ClickCell(g, 6, tel1);
    EXPECT_FALSE(page->notifyCombo()->isVisible());
    // Also leaves the combo open on _Tel1, where the choice for several rows is made below.
    ClickCell(g, 5, tel1);
    ASSERT_TRUE(page->notifyCombo()->isVisible());
    EXPECT_EQ(page->notifyCombo()->count(), PhoneNotifyList().count());

    // Events 6, 7 and 8 selected, "SMS" chosen: event 7 keeps its value.
    for (int r : {5, 6, 7})
        g->setSelected(g->tableModel()->recordId(r), true);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand.
    page->notifyCombo()->setCurrentIndex(1);
    Q_EMIT page->notifyCombo()->activated(1);
    Settle();
    EXPECT_EQ(Value(6, 1), "SMS");
    EXPECT_EQ(Value(8, 1), "SMS");
    // Still the first entry, set by Open, although row 6 was among the selected rows.
    EXPECT_EQ(Value(7, 1), PhoneNotifyList().at(0));

    // The name of event 7 cannot be typed over.
    const QModelIndex name = g->tableModel()->index(6, g->columnOfField(QStringLiteral("_Nome")));
    EXPECT_FALSE(g->tableModel()->flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(Screenshot("systemevents").isEmpty());
}

TEST_F(SystemEventsPageTest, CallsOfEventsNineteenToTwentyThreeAreStruckOut)
{
    auto *page = Open();
    DBGrid *g = page->eventsGrid();
    // Event 23 has a call beside a plain SMS, to show that only the call is struck out. Event 19
    // is the first of the range and event 18, with the same "Call", lies just outside it.
    SetRow(dm.CDSet_Eventi_Sistema, 23, "_Tel2", "Call");
    SetRow(dm.CDSet_Eventi_Sistema, 23, "_Tel3", "SMS");
    SetRow(dm.CDSet_Eventi_Sistema, 19, "_Tel4", "Call + SMS");
    SetRow(dm.CDSet_Eventi_Sistema, 18, "_Tel2", "Call");
    dm.CDSet_Eventi_Sistema.first();
    Settle();
    // HasRed reads only what is on screen, and the rows checked, 17 to 22, are the last ones.
    g->scrollToBottom();
    Settle();
    const auto col = [g](int k) { return g->columnOfField(QStringLiteral("_Tel%1").arg(k)); };
    EXPECT_TRUE(HasRed(g, 22, col(2)));
    EXPECT_FALSE(HasRed(g, 22, col(3)));
    EXPECT_TRUE(HasRed(g, 18, col(4)));
    EXPECT_FALSE(HasRed(g, 17, col(2)));
}

TEST_F(SystemEventsPageTest, PhoneColumnsAreTitledByThePhoneBook)
{
    auto *page = Open();
    DBGrid *g = page->eventsGrid();
    // Record 3 of the phone book names column _Tel3. The title is checked both through the grid
    // and through the header data of its model.
    SetRow(dm.CDSet_Phone, 3, "_Nome", "OFICINA");
    Settle();
    EXPECT_EQ(g->columnTitle(g->columnOfField(QStringLiteral("_Tel3"))), "OFICINA");
    EXPECT_EQ(g->model()->headerData(g->columnOfField(QStringLiteral("_Tel3")), Qt::Horizontal).toString(),
              "OFICINA");
}

TEST_F(SystemEventsPageTest, NotificationsGoToThePanelAndBack)
{
    auto *page = Open();
    lnk::RegisterSections(link.Registry(), dm);
    // The panel takes its layout from the registry, so the sections must be registered first.
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    DBGrid *g = page->eventsGrid();
    const int tel8 = g->columnOfField(QStringLiteral("_Tel8"));
    // Grid row 1 is event 2, and entry 3 of the combo is "Call + SMS".
    ClickCell(g, 1, tel8);
    ASSERT_TRUE(page->notifyCombo()->isVisible());
    page->notifyCombo()->setCurrentIndex(3);
    Q_EMIT page->notifyCombo()->activated(3);
    Settle();
    ASSERT_EQ(Value(2, 8), "Call + SMS");
    for (int p = 0; p < 3; ++p)
        ASSERT_EQ(link.codec().LogIn(32, uint8_t(p), true), lnk::TError::LOGINADMIN);
    // Each event takes eight bytes, one for each phone: event 2, phone 8 is byte 1 * 8 + 7 = 15.
    EXPECT_EQ(panel.Part(32, 0)[8 + 7], 'T');

    // Changes one byte in a copy of what the panel holds and puts the whole part back, so the
    // other notifications stay as written. Event 3, phone 1 is byte 2 * 8 + 0 = 16.
    std::vector<uint8_t> part0 = panel.Part(32, 0);
    part0[2 * 8 + 0] = 'V'; // event 3, phone 1
    panel.SetPart(32, 0, part0);
    for (int p = 0; p < 3; ++p)
        ASSERT_EQ(link.codec().LogIn(32, uint8_t(p), false), lnk::TError::LOGINADMIN);
    Settle();
    EXPECT_EQ(Value(3, 1), "Call");
    // The grid must show the value that was read as well, not only the dataset; event 3 is row 2.
    EXPECT_EQ(g->model()->data(g->model()->index(2, g->columnOfField(QStringLiteral("_Tel1")))).toString(),
              "Call");
}
