// The outputs page "SALIDAS": built from its entry on the page host, its association groups, the
// phone link rule, the link commands, message words with their numbers, the pulse editing switch,
// and the page's sections against the panel emulator.
#include "emulator/hexbytes.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/outputs/linkgrids.h"
#include "ui/pages/outputs/outputspage.h"
#include "ui/support/pagefixture.h"

#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <QToolBar>

namespace {

constexpr int kOutputsPageCode = 2; // the page's index is its transfer command

class OutputsPageTest : public PageFixture
{
  protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        Set(dm.CDSet_Uscite, 1, "_FunzioneUscita", "Zona");              // I: zones
        Set(dm.CDSet_Uscite, 2, "_FunzioneUscita", "Codigo de usuario"); // U: users
        Set(dm.CDSet_Uscite, 3, "_FunzioneUscita", "Multifunction");     // W: users, phones
        Set(dm.CDSet_Uscite, 4, "_FunzioneUscita", "Pilot");             // P: phones
        Set(dm.CDSet_Uscite, 5, "_FunzioneUscita", "Pilot");
        Set(dm.CDSet_Uscite, 6, "_FunzioneUscita", "Alarma");
        dm.CDSet_Uscite.first();
        page = Build<OutputsPage>(OutputsPage::Entry());
        ASSERT_NE(page, nullptr);
        ShowPage(2);
    }
    void TearDown() override
    {
        ResetVocabularyList();
        PageFixture::TearDown();
    }

    static void Set(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    static QVariant Get(ds::Dataset &d, int recNo, const char *field)
    {
        std::unique_ptr<ds::Dataset> c = d.clone();
        c->setRecNo(recNo);
        return c->fieldByName(QString::fromLatin1(field)).value();
    }
    QVariant Output(int k, const char *field) { return Get(dm.CDSet_Uscite, k, field); }

    void SubPage(int index)
    {
        page->pageControl()->setCurrentIndex(index);
        Settle();
    }
    static void Click(DBGrid *grid, int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->viewport(), button, mods, grid->cellRect(row, column).center());
    }
    // What the grid paints at a point of a cell.
    static QColor Pixel(DBGrid *grid, int row, int column, QPoint offset)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        const QImage image = grid->viewport()->grab().toImage();
        return image.pixelColor(grid->cellRect(row, column).topLeft() + offset);
    }

    // Whether some pixel of the painted cell has the colour.
    static bool Shows(DBGrid *grid, int row, int column, const QColor &colour)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        const QImage image = grid->viewport()->grab().toImage();
        const QRect r = grid->cellRect(row, column);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }

    OutputsPage *page = nullptr;
};

} // namespace

TEST_F(OutputsPageTest, ItsEntryFillsTheFourSubPages)
{
    EXPECT_EQ(page->pageControl()->objectName(), "PageControl_Uscite");
    const struct
    {
        const char *sheet;
        const char *grid;
    } places[] = {{"TabSheet_Uscite_Messaggi", "DBGrid16"},     {"TabSheet_Uscite_Funzione", "DBGrid27"},
                  {"TabSheet_Uscite_Telefoni", "DBGrid29"},     {"TabSheet_Uscite_Associazione", "DBGrid45"},
                  {"TabSheet_Uscite_Associazione", "DBGrid19"}, {"TabSheet_Uscite_Associazione", "DBGrid20"},
                  {"TabSheet_Uscite_Associazione", "DBGrid23"}, {"TabSheet_Uscite_Associazione", "DBGrid24"}};
    for (const auto &p : places) {
        QWidget *sheet = host->sheet(QString::fromLatin1(p.sheet));
        ASSERT_NE(sheet, nullptr) << p.sheet;
        EXPECT_NE(sheet->findChild<DBGrid *>(QString::fromLatin1(p.grid)), nullptr) << p.grid;
    }
    for (const char *name : {"GroupBox10", "GroupBox61", "GroupBox73", "GroupBox26", "GroupBox64"})
        EXPECT_NE(host->pageRoot()->findChild<QGroupBox *>(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"ActionToolBar6", "ActionToolBar8"})
        EXPECT_NE(host->pageRoot()->findChild<QToolBar *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(page->functionsGrid()->columnTitle(2), "FUNCIONES");
    EXPECT_EQ(page->messagesGrid()->columnTitle(0), "SALIDAS");
}

TEST_F(OutputsPageTest, TheAssociationGroupFollowsTheCurrentOutputAndItsFunction)
{
    SubPage(3);
    DBGrid *outputs = page->outputsGrid();
    Click(outputs, 0, 1); // "Zona"
    EXPECT_FALSE(page->zonesGroup()->isHidden());
    EXPECT_TRUE(page->usersGroup()->isHidden());

    outputs->setFocus();
    QTest::keyClick(outputs, Qt::Key_Down); // "Codigo de usuario"
    Settle();
    EXPECT_TRUE(page->zonesGroup()->isHidden());
    EXPECT_FALSE(page->usersGroup()->isHidden());
    Click(outputs, 2, 1); // "Multifunction"
    EXPECT_FALSE(page->usersGroup()->isHidden());
    Click(outputs, 3, 1); // "Pilot": neither
    EXPECT_TRUE(page->zonesGroup()->isHidden());
    EXPECT_TRUE(page->usersGroup()->isHidden());

    // The function changed through the option combo of the function grid.
    SubPage(1);
    DBGrid *functions = page->functionsGrid();
    const int column = functions->columnOfField("_FunzioneUscita");
    Click(functions, 3, column);
    ASSERT_TRUE(page->optionCombo()->isVisible());
    EXPECT_EQ(page->optionCombo()->items(), OutputFunctionList().items());
    Q_EMIT page->optionCombo()->activated(OutputFunctionList().indexOf("Zona"));
    Settle();
    EXPECT_EQ(Output(4, "_FunzioneUscita").toString(), "Zona");
    EXPECT_FALSE(Output(4, "_EnableAssociaTelx").toBool());
    EXPECT_FALSE(page->zonesGroup()->isHidden());
}

TEST_F(OutputsPageTest, PhoneLinksChangeOnlyWhereTheFunctionAllowsThem)
{
    Set(dm.CDSet_Phone, 3, "_Nome", "TECNICO");
    SubPage(2);
    DBGrid *phones = page->phonesGrid();
    const int tel3 = phones->columnOfField("_AssociaTel3");
    EXPECT_EQ(phones->columnTitle(tel3), "TECNICO");
    Set(dm.CDSet_Phone, 3, "_Nome", "VECINO");
    Settle();
    EXPECT_EQ(phones->columnTitle(tel3), "VECINO");

    // Outputs 6 ("Alarma"), 5 and 4 ("Pilot") selected; the click on output 4's cell changes 4 and 5.
    Click(phones, 5, 1);
    Click(phones, 4, 1, Qt::ControlModifier);
    Click(phones, 3, tel3, Qt::ControlModifier);
    ASSERT_EQ(phones->selectedCount(), 3);
    EXPECT_TRUE(Output(4, "_AssociaTel3").toBool());
    EXPECT_TRUE(Output(5, "_AssociaTel3").toBool());
    EXPECT_FALSE(Output(6, "_AssociaTel3").toBool());

    // A cell of another function is painted disabled and refuses the click.
    EXPECT_EQ(Pixel(phones, 5, tel3, {3, 3}), GridColors::Silver);
    EXPECT_EQ(Pixel(phones, 3, tel3, {3, 3}), GridColors::Window);
    Click(phones, 5, tel3);
    EXPECT_FALSE(Output(6, "_AssociaTel3").toBool());
    EXPECT_EQ(dm.CDSet_Uscite.state(), ds::DatasetState::Browse);
}

TEST_F(OutputsPageTest, LinksAreAddedAndRemovedForTheVisibleGroup)
{
    SubPage(3);
    Click(page->outputsGrid(), 0, 1); // "Zona": the zone links
    ASSERT_FALSE(page->zonesGroup()->isHidden());
    DBGrid *zones = page->zonesGrid();
    DBGrid *links = page->zoneLinksGrid();
    EXPECT_FALSE(host->addLinksEnabled);

    // Clicks toggle rows of the source grid; Action2 follows.
    Click(zones, 1, 1);
    Click(zones, 4, 1);
    EXPECT_EQ(zones->selectedCount(), 2);
    EXPECT_TRUE(host->addLinksEnabled);
    Click(zones, 4, 1);
    EXPECT_EQ(zones->selectedCount(), 1);
    // A right press with rows selected enables it, a left press on an empty selection disables it.
    Click(zones, 2, 1, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(host->addLinksEnabled);
    page->addLinks();
    EXPECT_EQ(zones->selectedCount(), 0);
    EXPECT_FALSE(host->addLinksEnabled);
    // The same zone twice makes one link.
    Click(zones, 1, 1);
    page->addLinks();
    ASSERT_EQ(dm.CDSet_InLink.recordCount(), 1);
    EXPECT_EQ(dm.CDSet_InLink.fieldByName("_ID").asInteger(), 2);
    EXPECT_TRUE(dm.CDSet_UserLink.isEmpty());

    // Removing: a click selects the link, Action3 follows, and removes it.
    EXPECT_FALSE(host->removeLinksEnabled);
    page->removeLinks(); // nothing selected: nothing removed
    EXPECT_EQ(dm.CDSet_InLink.recordCount(), 1);
    Click(links, 0, 1);
    EXPECT_TRUE(host->removeLinksEnabled);
    // The link painter shows the zone's name and words on red.
    EXPECT_TRUE(Shows(links, 0, 1, kLinkSelected));
    page->removeLinks();
    EXPECT_TRUE(dm.CDSet_InLink.isEmpty());
    EXPECT_FALSE(host->removeLinksEnabled);

    // A user output adds users.
    Click(page->outputsGrid(), 1, 1);
    ASSERT_FALSE(page->usersGroup()->isHidden());
    Click(page->usersGrid(), 2, 1);
    EXPECT_TRUE(Shows(page->usersGrid(), 2, 1, kSourceSelected));
    EXPECT_FALSE(Shows(page->usersGrid(), 1, 1, kSourceSelected));
    page->addLinks();
    ASSERT_EQ(dm.CDSet_UserLink.recordCount(), 1);
    EXPECT_EQ(dm.CDSet_UserLink.fieldByName("_ID").asInteger(), 3);
}

TEST_F(OutputsPageTest, LinkSelectionsBelongToTheirOutput)
{
    dm.CDSet_Uscite.setRecNo(2);
    for (int u : {1, 2}) {
        dm.CDSet_UserLink.append();
        dm.CDSet_UserLink.fieldByName("_ID").setInteger(u);
        dm.CDSet_UserLink.post();
    }
    SubPage(3);
    DBGrid *outputs = page->outputsGrid();
    Click(outputs, 1, 1);
    Click(page->userLinksGrid(), 1, 1);
    ASSERT_EQ(page->userLinksGrid()->selectedCount(), 1);
    ASSERT_TRUE(host->removeLinksEnabled);

    // A keyboard move to another output (also a user output) drops the selection and Action3.
    outputs->setFocus();
    QTest::keyClick(outputs, Qt::Key_Down);
    Settle();
    EXPECT_EQ(dm.CDSet_Uscite.recNo(), 3);
    EXPECT_EQ(page->userLinksGrid()->selectedCount(), 0);
    EXPECT_FALSE(host->removeLinksEnabled);
    page->removeLinks();
    dm.CDSet_Uscite.setRecNo(2);
    EXPECT_EQ(dm.CDSet_UserLink.recordCount(), 2);

    // Another page shown and this one again: the commands are recomputed from this page's grids.
    host->addLinksEnabled = true;
    page->shown(2);
    EXPECT_FALSE(host->addLinksEnabled);
}

TEST_F(OutputsPageTest, AMessageWordAndItsNumberGoToTheSameRows)
{
    Set(dm.CDSet_Messaggi, 8, "_Messaggio", "GARAJE");
    SubPage(0);
    DBGrid *grid = page->messagesGrid();
    InPlaceCombo *combo = page->messageCombo();
    // Exactly one selected row that is not the current one.
    Click(grid, 4, 2);
    Click(grid, 1, 2, Qt::ControlModifier);
    Click(grid, 4, 2, Qt::ControlModifier);
    ASSERT_EQ(grid->selectedCount(), 1);
    ASSERT_EQ(dm.CDSet_Uscite.recNo(), 5);
    page->DBGridUsciteCellClick(*grid, 2);
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->objectName(), "DBComboBox7");
    EXPECT_EQ(combo->itemText(7), "GARAJE");
    Q_EMIT combo->activated(7);
    const int number = Get(dm.CDSet_Messaggi, 8, "_ID").toInt();
    for (int k : {2, 5}) {
        EXPECT_EQ(Output(k, "_Msg2").toString(), "GARAJE") << k;
        EXPECT_EQ(Output(k, "_IMsg2").toInt(), number) << k;
    }
    EXPECT_NE(Output(1, "_Msg2").toString(), "GARAJE");
    EXPECT_EQ(Output(1, "_IMsg2").toInt(), 0);
    EXPECT_FALSE(combo->isVisible());

    // Enter writes the word and its number to the current output.
    Click(grid, 0, 3);
    ASSERT_TRUE(combo->isVisible());
    combo->setCurrentIndex(9);
    const QString word = combo->itemText(9);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(Output(1, "_Msg3").toString(), word);
    EXPECT_EQ(Output(1, "_IMsg3").toInt(), Get(dm.CDSet_Messaggi, 10, "_ID").toInt());
    EXPECT_EQ(dm.CDSet_Uscite.state(), ds::DatasetState::Browse);
}

TEST_F(OutputsPageTest, OnlyThePulseCellsAreTypedIn)
{
    SubPage(1);
    DBGrid *functions = page->functionsGrid();
    const int duration = functions->columnOfField("_PulseDuration");
    Click(functions, 0, functions->columnOfField("_Nome"));
    EXPECT_FALSE(functions->cellEditing());
    Click(functions, 0, duration);
    EXPECT_TRUE(functions->cellEditing());
    functions->setFocus();
    QTest::keyClick(functions, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "203099");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Output(1, "_PulseDuration").toString(), "17:30:59"); // the pulse rule's bounds

    // The automatic reset toggles on a click, for the selected outputs too.
    const int reset = functions->columnOfField("_AutoReset");
    Click(functions, 1, reset);
    EXPECT_TRUE(Output(2, "_AutoReset").toBool());
    EXPECT_FALSE(functions->cellEditing());
}

TEST_F(OutputsPageTest, ThePageShowsWhatItsSectionsRead)
{
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    std::vector<uint8_t> functions = emu::Image("49 55 57", 17, 0x2D); // Zona, user code, Multifunction
    const std::vector<uint8_t> resets = emu::Image("30 31", 17, 0x30);
    functions.insert(functions.end(), resets.begin(), resets.end());
    panel.SetPart(13, 0, functions);
    std::vector<uint8_t> pulses = emu::Image("8D 0E", 34, 0x00);
    const std::vector<uint8_t> polarity = emu::Image("31", 17, 0x30);
    pulses.insert(pulses.end(), polarity.begin(), polarity.end());
    panel.SetPart(14, 0, pulses);
    std::vector<uint8_t> users(64, 0);
    users[8] = 0x03; // output 2: users 1 and 2
    panel.SetPart(18, 0, users);

    // The page's whole script: login, live status, peripherals, zones of the outputs, 13..18.
    EXPECT_EQ(Run(kOutputsPageCode), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(Output(1, "_FunzioneUscita").toString(), "Zona");
    EXPECT_EQ(Output(2, "_FunzioneUscita").toString(), "Codigo de usuario");
    EXPECT_EQ(Output(1, "_PulseDuration").toString(), "01:02:05");
    EXPECT_TRUE(Output(2, "_AutoReset").toBool());
    SubPage(1);
    DBGrid *f = page->functionsGrid();
    EXPECT_EQ(f->tableModel()->text(0, "_Polarita"), "INVERTIDO");
    EXPECT_EQ(f->tableModel()->text(0, "_PulseDuration"), "01:02:05");

    SubPage(3);
    Click(page->outputsGrid(), 1, 1);
    ASSERT_FALSE(page->usersGroup()->isHidden());
    EXPECT_EQ(page->userLinksGrid()->tableModel()->rowCount(), 2);

    // A choice in the grid goes out with the page's next write.
    SubPage(1);
    const int polarityColumn = f->columnOfField("_Polarita");
    Click(f, 2, polarityColumn);
    ASSERT_TRUE(page->optionCombo()->isVisible());
    Q_EMIT page->optionCombo()->activated(1);
    Settle();
    panel.ClearRequests();
    EXPECT_EQ(Run(kOutputsPageCode, true), lnk::kStepEnd);
    EXPECT_EQ(panel.Part(14, 0).at(34 + 2), '1');
    EXPECT_EQ(panel.Part(18, 0).at(8), 0x03);
}

TEST_F(OutputsPageTest, Screenshots)
{
    Set(dm.CDSet_Uscite, 1, "_Nome", "SIRENA");
    SubPage(3);
    Click(page->outputsGrid(), 0, 1);
    Click(page->zonesGrid(), 1, 1);
    const char *names[] = {"outputs_messages", "outputs_function", "outputs_phones", "outputs_association"};
    for (int i : {0, 1, 2, 3}) {
        SubPage(i);
        EXPECT_FALSE(Screenshot(QString::fromLatin1(names[i])).isEmpty()) << names[i];
    }
}
