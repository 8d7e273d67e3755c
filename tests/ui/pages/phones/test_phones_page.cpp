// The TELEFONOS page offscreen: the phone book's check clicks, typed characters, the columns an
// opened installation shows, the call parameters and the call-reset code, and the page's reads and
// writes against the panel emulator.
#include "emulator/hexbytes.h"
#include "link/sections/sections.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/pages/phones/phonespage.h"
#include "ui/support/pagefixture.h"

#include <QGroupBox>
#include <QTest>

namespace {

class PhonesPageTest : public PageFixture
{
  protected:
    // Moves the dataset's own cursor to record n and leaves it there, unlike Value(), which reads
    // on a clone. After a loop over 1..8 the current row is therefore 8.
    void SetRow(ds::Dataset &d, int n, const QString &field, const QVariant &value)
    {
        d.setRecNo(n);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }
    QVariant Value(ds::Dataset &d, int n, const char *field)
    {
        auto c = d.clone(false);
        c->setRecNo(n);
        return c->fieldByName(QString::fromLatin1(field)).value();
    }
    // Does not scroll, so the cell has to be in view already. The row counts from 0: row 1 is
    // record 2.
    static void ClickCell(DBGrid *grid, int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, column).center());
        Settle();
    }
    // Calls installationOpened() before showing the page, because the option columns stay hidden
    // until then. The first test makes these calls itself to see the state in between.
    PhonesPage *Open()
    {
        auto *page = Build<PhonesPage>(PhonesPage::Entry());
        page->installationOpened();
        ShowPage(4);
        return page;
    }
};

} // namespace

TEST_F(PhonesPageTest, OptionColumnsAndTheResetCodeShowForAnOpenedInstallation)
{
    auto *page = Build<PhonesPage>(PhonesPage::Entry());
    ShowPage(4);
    DBGrid *g = page->phoneGrid();
    for (int c : {2, 3, 5, 6, 7, 8})
        EXPECT_TRUE(g->isColumnHidden(c)) << c;
    // Column 4 takes the phone number and is visible even before an installation is opened.
    EXPECT_FALSE(g->isColumnHidden(4));
    auto *reset = host->window().findChild<QGroupBox *>(QStringLiteral("GroupBox67"));
    ASSERT_NE(reset, nullptr);
    // isHidden() reports the widget's own hidden flag, whatever its parents do, so the check does
    // not depend on which tab is in front.
    EXPECT_TRUE(reset->isHidden());

    page->installationOpened();
    for (int c : {2, 3, 5, 6, 7, 8})
        EXPECT_FALSE(g->isColumnHidden(c)) << c;
    EXPECT_FALSE(reset->isHidden());
    EXPECT_TRUE(page->resetCode()->secret());
    EXPECT_EQ(page->resetCode()->echoMode(), QLineEdit::Password);
    // The number column accepts a plus sign for numbers such as "+34911"; column 3 takes digits
    // alone.
    EXPECT_EQ(g->columnDef(4).allowedChars, "[0-9+]");
    EXPECT_EQ(g->columnDef(3).allowedChars, "[0-9]");
    EXPECT_FALSE(Screenshot("phones_telefonos").isEmpty());
}

TEST_F(PhonesPageTest, ACheckClickTogglesTheCurrentRowOnlyAndSetsItsNumber)
{
    auto *page = Open();
    DBGrid *g = page->phoneGrid();
    ds::Dataset &phones = dm.CDSet_Phone;
    // Starts from known flags, so the check over the eight rows can tell exactly which ones the
    // clicks changed.
    for (int n = 1; n <= 8; ++n)
        SetRow(phones, n, "_TelProg", false);
    SetRow(phones, 3, "_ID", 8); // a stray number, put right by the click
    const int telProg = g->columnOfField(QStringLiteral("_TelProg"));
    // Two clicks on different rows: the first change must be posted and the second must act on the
    // row just clicked, not on the one that was current before.
    ClickCell(g, 1, telProg);
    ClickCell(g, 2, telProg);
    EXPECT_EQ(phones.state(), ds::DatasetState::Browse);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Value(phones, n, "_TelProg").toBool(), n == 2 || n == 3) << n;
    EXPECT_EQ(Value(phones, 3, "_ID").toInt(), 3);
    ClickCell(g, 2, telProg);
    EXPECT_FALSE(Value(phones, 3, "_TelProg").toBool());
}

TEST_F(PhonesPageTest, PhoneBookAndCallParametersGoToThePanelAndBack)
{
    auto *page = Open();
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    SetRow(dm.CDSet_Phone, 2, "_Tel", "+34911");
    SetRow(dm.CDSet_Phone, 2, "_PrefixGSM", "31");

    // A call parameter typed and confirmed with Enter.
    host->window().findChild<QTabWidget *>(QStringLiteral("PageControl_telefoni"))->setCurrentIndex(1);
    Settle();
    DBEdit *attempts = page->callParameter(0);
    attempts->setFocus();
    // Selects the old value so that the typed 7 replaces it instead of being added to it.
    attempts->selectAll();
    QTest::keyClicks(attempts, QStringLiteral("7"));
    QTest::keyClick(attempts, Qt::Key_Return);
    dm.CDSet_ParVari.first();
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_NumTentativiChiamate").asInteger(), 7);
    EXPECT_EQ(dm.CDSet_ParVari.state(), ds::DatasetState::Browse);

    // Drives the codec directly, one part at a time, with true for a write and, further down,
    // false for a read. LOGINADMIN is the result that counts as success here.
    for (int p = 0; p < 3; ++p)
        ASSERT_EQ(link.codec().LogIn(30, uint8_t(p), true), lnk::TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(31, 0, true), lnk::TError::LOGINADMIN);
    const std::vector<uint8_t> numbers = panel.Part(30, 0), prefixes = panel.Part(30, 2);
    // Numbers take 16 bytes per entry, so entry 2 starts at 16. The six bytes are the characters
    // of "+34911".
    EXPECT_EQ(emu::HexText(std::span(numbers).subspan(16, 6)), "2B 33 34 39 31 31");
    // Prefixes take 4 bytes per entry, so entry 2 starts at 4: a zero byte, "31" and a space.
    EXPECT_EQ(emu::HexText(std::span(prefixes).subspan(4, 4)), "00 33 31 20");
    EXPECT_EQ(panel.Part(31, 0)[8], 7);

    // The panel's values come back into the page.
    std::vector<uint8_t> options = panel.Part(31, 0);
    // Parameter 0 sits at byte 8, as checked above, so byte 11 is parameter 3, which must show 99
    // after the read.
    options[11] = 99;
    panel.SetPart(31, 0, options);
    // Empties the number locally, so that finding it again proves it came from the panel.
    SetRow(dm.CDSet_Phone, 2, "_Tel", "");
    for (int p = 0; p < 3; ++p)
        ASSERT_EQ(link.codec().LogIn(30, uint8_t(p), false), lnk::TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(31, 0, false), lnk::TError::LOGINADMIN);
    Settle();
    // The number comes back with its padding: six characters and ten spaces fill the 16 bytes of
    // the entry.
    EXPECT_EQ(Value(dm.CDSet_Phone, 2, "_Tel").toString(), "+34911          ");
    EXPECT_EQ(page->callParameter(3)->text(), "99");
    EXPECT_FALSE(Screenshot("phones_parametros_llamada").isEmpty());
}
