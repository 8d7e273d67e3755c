// The CONTACT ID page offscreen on an LT560 installation: the receivers' crossed even protocols and
// character filters, the unavailable Contact ID events refusing single and multi-row edits, one 4+2
// code combo per column, the editors outside the grids, and the page's script written and read back
// against the panel emulator.
#include "emulator/hexbytes.h"
#include "link/sections/sections.h"
#include "store/picklists.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/pages/contactid/contactideditors.h"
#include "ui/pages/contactid/contactidpage.h"
#include "ui/support/pagefixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>

using emu::HexText;

namespace {

// Fixture for the tests of this page. The helpers number rows in two ways: SetRow and Value take
// dataset record numbers, which start at 1, while ClickCell, TypeInCell and Select take grid rows,
// which start at 0. So grid row 4 on the events grid is event 5.
class ContactIdPageTest : public PageFixture
{
  protected:
    // The page for an opened installation, on one of its sub-pages.
    ContactIdPage *Open(int subPage)
    {
        // The order counts: tab 1 of the sub-pages stays hidden until installationOpened has run,
        // so the page is told of the installation before the sub-page is chosen. Settle then lets
        // the pending events finish before a test measures or clicks anything.
        auto *page = Build<ContactIdPage>(ContactIdPage::Entry());
        page->installationOpened();
        ShowPage(10);
        host->subSheets(QStringLiteral("PageControl_FPT"))->setCurrentIndex(subPage);
        Settle();
        return page;
    }
    // Moves the dataset's own cursor to record n and leaves it there after the post. A test that
    // depends on the current record has to set it again afterwards.
    static void SetRow(ds::Dataset &d, int n, const char *field, const QVariant &value)
    {
        d.setRecNo(n);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    // Reads through a clone, so the cursor of the dataset under test, and with it the page's
    // current row, stays where the last click left it.
    static QVariant Value(ds::Dataset &d, int n, const char *field)
    {
        auto c = d.clone(false);
        c->setRecNo(n);
        return c->fieldByName(QString::fromLatin1(field)).value();
    }
    static int Col(DBGrid *g, const char *field) { return g->columnOfField(QString::fromLatin1(field)); }
    // Scrolls before asking for the cell's rectangle, because a row far down, such as zone 64 at
    // grid row 63, would otherwise lie outside the viewport and the click would miss it. The press
    // goes to the viewport, as a real one does.
    static void ClickCell(DBGrid *grid, int row, int column)
    {
        grid->scrollTo(grid->tableModel()->index(row, column));
        Settle();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, column).center());
        Settle();
    }
    // Makes a choice as a user would. Qt emits activated only for user interaction, so
    // setCurrentIndex alone would not announce it and the signal is emitted by hand. A missing
    // item fails the test but returns from this helper only; the caller runs on.
    static void Choose(InPlaceCombo *combo, const QString &item)
    {
        const int i = combo->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
        Settle();
    }
    // Marks rows by their record id, which the table model gives for each grid row. It only adds
    // to the selection: rows marked earlier stay marked until clearSelectedRows.
    static void Select(DBGrid *g, std::initializer_list<int> rows)
    {
        for (int r : rows)
            g->setSelected(g->tableModel()->recordId(r), true);
    }
    // Types into a cell's in-place editor as the installer does; what the editor holds then.
    static QString TypeInCell(DBGrid *g, int row, int column, const QString &keys)
    {
        g->setFocus();
        g->setCurrentCell(row, column);
        Settle();
        g->edit(g->tableModel()->index(row, column));
        // The editor is looked up as the index widget of the cell just opened. If the cell refuses
        // editing there is none, and the marker text returned below makes the caller's comparison
        // fail legibly instead of dereferencing null.
        auto *edit = qobject_cast<QLineEdit *>(g->indexWidget(g->tableModel()->index(row, column)));
        if (!edit) return QStringLiteral("<no editor>");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
        // Taken before Return is pressed, since committing may close the editor. The caller can so
        // compare what the editor let through with what reached the dataset.
        const QString text = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
        return text;
    }
    // Finds a widget by object name and type anywhere in the host window. A miss is recorded as a
    // failure but null is still returned, so a caller that goes on to use the pointer several
    // times should assert it first.
    template <class W> W *Control(const char *name)
    {
        auto *w = host->window().findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(ContactIdPageTest, ReceiversCrossTheEvenProtocolsAndTakeOnlyWhatThePanelKeeps)
{
    // Built without Open, because the hidden columns and the hidden sub-page can be seen only
    // before installationOpened.
    auto *page = Build<ContactIdPage>(ContactIdPage::Entry());
    DBGrid *g = page->receiversGrid();
    EXPECT_TRUE(g->isColumnHidden(2));
    EXPECT_TRUE(g->isColumnHidden(3));
    EXPECT_FALSE(host->subSheets(QStringLiteral("PageControl_FPT"))->isTabVisible(1));
    page->installationOpened();
    EXPECT_FALSE(g->isColumnHidden(2));
    EXPECT_FALSE(g->isColumnHidden(3));
    EXPECT_TRUE(host->subSheets(QStringLiteral("PageControl_FPT"))->isTabVisible(1));
    ShowPage(10);
    EXPECT_EQ(g->columnTitle(5), "CODIFY");
    EXPECT_EQ(g->columnTitle(4), "NUMERO");

    ds::Dataset &rx = dm.CDSet_ContactID;
    ASSERT_EQ(rx.recordCount(), 8);
    const int protocol = Col(g, "_FPT_Cod");
    g->viewport()->repaint();
    // Row r shows receiver r + 1, so the odd rows are the even receivers: r = 1 is receiver 2,
    // crossed and disabled, and r = 2 is receiver 3, open to a choice.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(g->isCrossed(r, protocol), r % 2 == 1) << r;
        EXPECT_EQ(CellEnabled(*g, r, protocol), r % 2 == 0) << r;
    }

    // Receiver 2 offers no protocol; receiver 3 offers the three.
    ClickCell(g, 1, protocol);
    EXPECT_FALSE(page->protocolCombo()->isVisible());
    ClickCell(g, 2, protocol);
    ASSERT_TRUE(page->protocolCombo()->isVisible());
    EXPECT_EQ(page->protocolCombo()->items(), QStringList({"CONTACT ID", "ADEMCO(4+2)", "SIA FSK"}));
    Choose(page->protocolCombo(), QStringLiteral("SIA FSK"));
    EXPECT_EQ(Value(rx, 3, "_FPT_Cod").toString(), "SIA FSK");
    // The choice is posted at once; no edit is left pending on the dataset.
    EXPECT_EQ(rx.state(), ds::DatasetState::Browse);

    // A combo opened over an empty protocol and left without a choice writes nothing.
    ClickCell(g, 4, protocol);
    ASSERT_TRUE(page->protocolCombo()->isVisible());
    ASSERT_EQ(Value(rx, 5, "_FPT_Cod").toString(), "");
    Q_EMIT page->protocolCombo()->mouseLeft();
    Settle();
    EXPECT_FALSE(page->protocolCombo()->isVisible());
    EXPECT_EQ(Value(rx, 5, "_FPT_Cod").toString(), "");

    // The editing switch: the number types, the protocol does not.
    g->setCurrentCell(0, protocol);
    EXPECT_FALSE(g->cellEditing());
    // Numbers take digits and "+", the PSTN prefix one digit, the GSM prefix three.
    const struct
    {
        const char *field;
        // Each entry mixes accepted and refused keys. "+34a91-1 2" loses the letter, the dash and
        // the space and leaves "+349112"; in "x57" the 5 fills the single place and the 7 is
        // dropped; "1-2345" stops after three digits.
        const char *keys;
        const char *shown;
    } typed[] = {
        {"_Tel", "+34a91-1 2", "+349112"},
        {"_PrefixPSTN", "x57", "5"},
        {"_PrefixGSM", "1-2345", "123"},
    };
    // Grid row 1 is receiver 2, whose protocol is crossed. Its numbers and prefixes still take
    // input, so the crossing covers the protocol cell alone.
    for (const auto &t : typed) {
        EXPECT_EQ(TypeInCell(g, 1, Col(g, t.field), QString::fromLatin1(t.keys)), t.shown) << t.field;
        EXPECT_EQ(Value(rx, 2, t.field).toString(), t.shown) << t.field;
    }
    // The last pass of the loop left the current cell in the GSM prefix column, so editing is on
    // again without a further move.
    EXPECT_TRUE(g->cellEditing());
    EXPECT_FALSE(Screenshot("contactid_receivers").isEmpty());
}

TEST_F(ContactIdPageTest, UnavailableEventsRefuseSingleAndMultiRowEdits)
{
    auto *page = Open(1);
    DBGrid *g = page->eventsGrid();
    ds::Dataset &ev = dm.CDSet_ContactID_Eventi;
    ASSERT_EQ(ev.recordCount(), 92);
    EXPECT_EQ(g->columnTitle(2), "CODIGO CID ");
    const int code = Col(g, "_CodiceIDC"), tel = Col(g, "_Tel1"), name = Col(g, "_Nome");
    // Of the first 30 events, 1, 5 and 22 to 24 are unavailable: n = 22 fails both n < 22 and n >
    // 24, while n = 25 passes. The page's static rule, the cell state and the model's flags are
    // held against the same answer, so they cannot drift apart.
    for (int n = 1; n <= 30; ++n) {
        const bool available = n != 1 && n != 5 && (n < 22 || n > 24);
        EXPECT_EQ(ContactIdPage::EventAvailable(n), available) << n;
        for (int c : {name, code, tel})
            EXPECT_EQ(CellEnabled(*g, n - 1, c), available) << n << " " << c;
        EXPECT_EQ(bool(g->tableModel()->flags(g->tableModel()->index(n - 1, name)) & Qt::ItemIsEditable),
                  available)
            << n;
    }
    g->viewport()->repaint();
    EXPECT_TRUE(g->isCrossed(4, tel));
    EXPECT_TRUE(g->isCrossed(0, code));
    EXPECT_FALSE(g->isCrossed(5, tel));

    // Gives events 4 to 6 a known false, so a toggle shows as true and a refusal as an unchanged
    // false whatever the defaults are.
    for (int n = 4; n <= 6; ++n)
        SetRow(ev, n, "_Tel1", false);
    // A click on event 5 changes nothing and opens no combo; on event 6 it toggles.
    ClickCell(g, 4, tel);
    EXPECT_FALSE(Value(ev, 5, "_Tel1").toBool());
    ClickCell(g, 4, code);
    EXPECT_FALSE(page->eventCodeCombo()->isVisible());
    ClickCell(g, 5, tel);
    EXPECT_TRUE(Value(ev, 6, "_Tel1").toBool());

    // Events 4, 5 and 6 selected: the receiver check and the code skip event 5.
    SetRow(ev, 6, "_Tel1", false);
    // Remembered rather than written as a literal, so the later check holds for any default code
    // of event 5.
    const QString code5 = Value(ev, 5, "_CodiceIDC").toString();
    g->setCurrentCell(5, tel);
    // Grid rows 3, 4 and 5 are events 4, 5 and 6. All three start false, so one toggle has to
    // leave true, false, true.
    Select(g, {3, 4, 5});
    EXPECT_TRUE(ToggleCheckCell(*g, tel)); // what a click on the check does
    EXPECT_TRUE(Value(ev, 4, "_Tel1").toBool());
    EXPECT_FALSE(Value(ev, 5, "_Tel1").toBool());
    EXPECT_TRUE(Value(ev, 6, "_Tel1").toBool());
    ClickCell(g, 5, code);
    ASSERT_TRUE(page->eventCodeCombo()->isVisible());
    // Selected again after the click that opened the combo, so the three rows are marked when the
    // code is chosen, whatever that click did to the selection.
    Select(g, {3, 4, 5});
    // 900 items starting at "100" are just enough for the three-digit codes 100 to 999.
    EXPECT_EQ(page->eventCodeCombo()->count(), 900);
    EXPECT_EQ(page->eventCodeCombo()->itemText(0), "100");
    Choose(page->eventCodeCombo(), QStringLiteral("777"));
    EXPECT_EQ(Value(ev, 4, "_CodiceIDC").toString(), "777");
    EXPECT_EQ(Value(ev, 6, "_CodiceIDC").toString(), "777");
    EXPECT_EQ(Value(ev, 5, "_CodiceIDC").toString(), code5);

    // A code the combo does not offer stays when the combo is left without a choice.
    SetRow(ev, 7, "_CodiceIDC", "50");
    // Drops the three rows selected above, so that this case concerns event 7 alone.
    g->clearSelectedRows();
    ClickCell(g, 6, code);
    ASSERT_TRUE(page->eventCodeCombo()->isVisible());
    Q_EMIT page->eventCodeCombo()->mouseLeft();
    Settle();
    EXPECT_EQ(Value(ev, 7, "_CodiceIDC").toString(), "50");
    EXPECT_FALSE(Screenshot("contactid_eventos").isEmpty());
}

TEST_F(ContactIdPageTest, FourPlusTwoShowsOneCodeComboPerColumnAndTheZonesByTheirWords)
{
    auto *page = Open(2);
    DBGrid *users = page->userCodesGrid(), *zones = page->zoneCodesGrid(), *events = page->eventCodesGrid();
    EXPECT_EQ(users->objectName(), "DBGrid39");
    EXPECT_EQ(zones->columnTitle(4), "BYPASS");
    EXPECT_EQ(Control<QGroupBox>("GroupBox16")->title(), "(ZONAS)");
    auto *outer = Control<QSplitter>("Splitter8");
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->isAncestorOf(users));
    EXPECT_TRUE(Control<QSplitter>("Splitter12")->isAncestorOf(zones));

    InPlaceCombo *combos[] = {page->userCodeCombo(), page->zoneCodeCombo(), page->fptEventCombo()};
    // Visibility of the three combos in the order user, zone, event. Comparing the whole vector
    // proves in one check both that the right combo opened and that the previous one closed.
    const auto shown = [&combos] {
        std::vector<bool> v;
        for (InPlaceCombo *c : combos)
            v.push_back(c->isVisible());
        return v;
    };
    ClickCell(users, 0, Col(users, "_FPT_Ins"));
    EXPECT_EQ(shown(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(page->userCodeCombo()->count(), 256);
    // The list runs over one byte in hexadecimal, so the last index, 255, reads "FF".
    EXPECT_EQ(page->userCodeCombo()->itemText(255), "FF");
    ClickCell(zones, 1, Col(zones, "_FPT_RipAllZona"));
    EXPECT_EQ(shown(), std::vector<bool>({false, true, false}));
    // The zones grid has several code columns and one combo, so the combo must be bound to the
    // field of the column that was clicked; otherwise a choice would be written to another column.
    EXPECT_EQ(page->zoneCodeCombo()->dataField(), "_FPT_RipAllZona");
    ClickCell(events, 2, Col(events, "_Code"));
    EXPECT_EQ(shown(), std::vector<bool>({false, false, true}));
    ClickCell(zones, 1, Col(zones, "_Nome"));
    EXPECT_EQ(shown(), std::vector<bool>({false, false, false}));

    // A code goes to every selected user.
    ClickCell(users, 2, Col(users, "_FPT_Dis"));
    Select(users, {0, 1, 2});
    Choose(page->userCodeCombo(), QStringLiteral("A5"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Value(dm.CDSet_Utenti, n, "_FPT_Dis").toString(), "A5") << n;
    // User 4 lies just past the selection and keeps its code, which shows that the choice stops at
    // the selected rows.
    EXPECT_EQ(Value(dm.CDSet_Utenti, 4, "_FPT_Dis").toString(), "00");

    // The zone cells show the zone's words, not its name.
    SetRow(dm.CDSet_Ingressi, 1, "_Nome", "QQQQQQQQ");
    zones->viewport()->repaint();
    // The picture serves as the reference. Changing the name from eight Q to eight W must leave
    // the pixels identical, and changing _Msg2 must alter them, although the column is bound to
    // _Nome.
    const QImage named = zones->viewport()->grab(zones->cellRect(0, Col(zones, "_Nome"))).toImage();
    SetRow(dm.CDSet_Ingressi, 1, "_Nome", "WWWWWWWW");
    zones->viewport()->repaint();
    EXPECT_EQ(zones->viewport()->grab(zones->cellRect(0, Col(zones, "_Nome"))).toImage(), named);
    SetRow(dm.CDSet_Ingressi, 1, "_Msg2", "WWWWWWWW");
    zones->viewport()->repaint();
    EXPECT_NE(zones->viewport()->grab(zones->cellRect(0, Col(zones, "_Nome"))).toImage(), named);
    EXPECT_FALSE(Screenshot("contactid_4mas2").isEmpty());
}

TEST_F(ContactIdPageTest, EditorsOutsideTheGridsFollowAnOpenedInstallation)
{
    auto *page = Build<ContactIdPage>(ContactIdPage::Entry());
    ContactIdEditors *e = page->editors();
    // isHidden reports the widget's own flag. isVisible would also be false for an editor whose
    // sub-page is not in front, and could not tell the two cases apart.
    EXPECT_TRUE(e->callParameters()->isHidden());
    EXPECT_FALSE(e->delayedRestore()->isEnabled());
    EXPECT_FALSE(e->accountCode(8)->isHidden());
    page->installationOpened();
    ShowPage(10);
    EXPECT_FALSE(e->callParameters()->isHidden());
    EXPECT_TRUE(e->delayedRestore()->isEnabled());
    // All eight codes exist, but an open LT560 installation keeps only the first four in view. The
    // object names run from DBEdit25 for k = 1 to DBEdit32 for k = 8.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(e->accountCode(k)->isHidden(), k > 4) << k;
        EXPECT_EQ(e->accountLabel(k)->isHidden(), k > 4) << k;
        EXPECT_EQ(e->accountLabel(k)->text(), QStringLiteral("ID PARTICION %1").arg(k));
        EXPECT_EQ(e->accountCode(k)->objectName(), QStringLiteral("DBEdit%1").arg(24 + k));
    }
    EXPECT_EQ(Control<QGroupBox>("GroupBox104")->title(), "PARAMETROS DE LLAMADA");
    EXPECT_EQ(Control<QGroupBox>("GroupBox113")->title(), "MAX INTENTOS");
    EXPECT_EQ(Control<QGroupBox>("GroupBox129")->title(), QString::fromUtf8("RESTAURACIÓN ZONA RETARDADA"));
    EXPECT_EQ(Control<QGroupBox>("GroupBox_IDC_AttesaRisposta")->title(), "ESPERANDO RESPUESTA");
    EXPECT_EQ(Control<QGroupBox>("GroupBox49")->title(), "CMS PARAMETERS");
    // Compares pointers: the accessor must return the very widget that carries this object name.
    EXPECT_EQ(Control<DBCheckBox>("DBCheckBox9"), e->delayedRestore());

    // Numbers and switches are written at once; an account code takes hexadecimal digits, upper case.
    host->subSheets(QStringLiteral("PageControl_FPT"))->setCurrentIndex(0);
    Settle();
    DBEdit *attempts = e->callParameter(0);
    attempts->setFocus();
    attempts->selectAll();
    QTest::keyClicks(attempts, QStringLiteral("9"));
    QTest::keyClick(attempts, Qt::Key_Return);
    EXPECT_EQ(Value(dm.CDSet_ParVari, 1, "_IDC_NumTentativi").toInt(), 9);
    EXPECT_EQ(dm.CDSet_ParVari.state(), ds::DatasetState::Browse);
    // A single click must give true, so this relies on the switch starting off in a new
    // installation.
    e->zoneRestore()->click();
    EXPECT_TRUE(Value(dm.CDSet_ParVari, 1, "_IDC_RipristinoZone").toBool());
    EXPECT_EQ(e->zoneRestore()->text(), "ON");
    EXPECT_EQ(dm.CDSet_ParVari.state(), ds::DatasetState::Browse);
    EXPECT_FALSE(Screenshot("contactid_parametros_linea").isEmpty());

    host->subSheets(QStringLiteral("PageControl_FPT"))->setCurrentIndex(4);
    Settle();
    DBEdit *account = e->accountCode(2);
    account->setFocus();
    account->selectAll();
    QTest::keyClick(account, Qt::Key_Delete);
    // With the field emptied, the cursor is put at the start so that the first key lands in the
    // first place. Of "b1gc" the g is refused and the c takes the next place, which gives "B1C".
    account->setCursorPosition(0);
    QTest::keyClicks(account, QStringLiteral("b1gc")); // "G" is no account code character
    QTest::keyClick(account, Qt::Key_Return);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_ContactID_IDImp2")).asString(), "B1C");
    EXPECT_FALSE(Screenshot("contactid_parametros_sistema").isEmpty());
}

TEST_F(ContactIdPageTest, ThePageScriptWritesWhatThePageEditedAndReadsThePanelBack)
{
    auto *page = Open(0);
    // The sections have to be registered before ConfigureFrom, since the emulator takes its set-up
    // from that registry.
    lnk::RegisterSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    UseSerial();
    DBGrid *rx = page->receiversGrid();
    ContactIdEditors *e = page->editors();

    // Edited through the page's own controls.
    TypeInCell(rx, 0, Col(rx, "_Tel"), QStringLiteral("+3491"));
    TypeInCell(rx, 0, Col(rx, "_PrefixGSM"), QStringLiteral("12"));
    ClickCell(rx, 2, Col(rx, "_FPT_Cod"));
    Choose(page->protocolCombo(), QStringLiteral("ADEMCO(4+2)"));
    e->delayedRestore()->click();
    e->accountCode(1)->setFocus();
    e->accountCode(1)->selectAll();
    QTest::keyClicks(e->accountCode(1), QStringLiteral("12"));
    QTest::keyClick(e->accountCode(1), Qt::Key_Return);
    DBGrid *ev = page->eventsGrid();
    // Grid row 1 is event 2. The sub-page is not changed here: the test sends the mouse events
    // straight to the grid's viewport.
    ClickCell(ev, 1, Col(ev, "_CodiceIDC"));
    Choose(page->eventCodeCombo(), QStringLiteral("130"));
    SetRow(dm.CDSet_ContactID_Eventi, 3, "_Tel1", false);
    ClickCell(ev, 2, Col(ev, "_Tel1"));
    DBGrid *zones = page->zoneCodesGrid();
    ClickCell(zones, 63, Col(zones, "_FPT_CodEscZona"));
    Choose(page->zoneCodeCombo(), QStringLiteral("0A"));
    DBGrid *events = page->eventCodesGrid();
    ClickCell(events, 14, Col(events, "_Code"));
    Choose(page->fptEventCombo(), QStringLiteral("7F"));

    ASSERT_EQ(Run(10, true), lnk::kStepEnd) << view.warnings.join(u'|').toStdString();
    // Hexadecimal text of n bytes of a panel part, from offset at. The range must lie inside the
    // part, because subspan does not check it. The local copy keeps the bytes alive until the text
    // is built.
    const auto bytes = [this](int step, int part, size_t at, size_t n) {
        const std::vector<uint8_t> p = panel.Part(step, part);
        return HexText(std::span(p).subspan(at, n));
    };
    // The number is stored as ASCII closed by a zero: "+3491" becomes 2B 33 34 39 31 00. The
    // two-digit GSM prefix is padded with a space, hence 31 32 20.
    EXPECT_EQ(bytes(33, 0, 0, 6), "2B 33 34 39 31 00");
    EXPECT_EQ(bytes(33, 2, 0, 4), "00 31 32 20");
    // An account code takes five bytes, four characters padded with spaces and a closing zero, so
    // code 2 starts at offset 5.
    EXPECT_EQ(bytes(34, 0, 0, 5), "31 32 20 20 00");
    EXPECT_EQ(bytes(34, 8, 4, 1), "01");
    // Event codes are two bytes, low byte first, at twice the grid row: event 2 starts at offset 2
    // and 130 is 0x82, stored as 82 00.
    EXPECT_EQ(bytes(35, 0, 2, 2), "82 00");
    EXPECT_EQ(bytes(36, 0, 2, 1), "01");
    EXPECT_EQ(bytes(49, 4, 63, 1), "0A");
    EXPECT_EQ(bytes(49, 5, 14, 1), "7F");
    EXPECT_EQ(bytes(49, 5, 16, 1), "01");
    // One byte per receiver, holding the position in the protocol list: ADEMCO(4+2) is the second
    // entry, so receiver 3 holds 01. The value 2 stored further down for receiver 5 therefore
    // reads back as SIA FSK.
    EXPECT_EQ(bytes(49, 6, 0, 3), "00 00 01");

    // Other values on the panel come back into the page's grids and editors.
    std::vector<uint8_t> numbers = panel.Part(33, 0);
    // Offset 16 is where the number of receiver 2 begins. Here and below one part is fetched, a
    // few bytes are changed and the whole is put back, so the remaining bytes still hold what the
    // page wrote.
    numbers[16] = '7';
    panel.SetPart(33, 0, numbers);
    std::vector<uint8_t> accounts = panel.Part(34, 0);
    accounts[5] = 'F';
    accounts[6] = '9';
    accounts[7] = ' '; // the code ends here
    panel.SetPart(34, 0, accounts);
    std::vector<uint8_t> parameters = panel.Part(34, 8);
    parameters[0] = 6;
    panel.SetPart(34, 8, parameters);
    std::vector<uint8_t> codes = panel.Part(35, 0);
    codes[2 * 5] = 0xE7; // event 6: 999
    codes[2 * 5 + 1] = 0x03;
    panel.SetPart(35, 0, codes);
    std::vector<uint8_t> protocols = panel.Part(49, 6);
    protocols[4] = 2;
    panel.SetPart(49, 6, protocols);
    std::vector<uint8_t> users = panel.Part(49, 0);
    users[1] = 0xC3;
    panel.SetPart(49, 0, users);
    ASSERT_EQ(Run(10, false), lnk::kStepEnd) << view.warnings.join(u'|').toStdString();
    Settle();
    // Asks the grid's model, so the check covers the text the page shows and not just the stored
    // value.
    const auto shown = [](DBGrid *g, int row, const char *field) {
        return g->model()->data(g->model()->index(row, Col(g, field))).toString();
    };
    EXPECT_EQ(shown(rx, 1, "_Tel").trimmed(), "7");
    EXPECT_EQ(shown(rx, 4, "_FPT_Cod"), "SIA FSK");
    EXPECT_EQ(shown(rx, 2, "_FPT_Cod"), "ADEMCO(4+2)");
    EXPECT_EQ(shown(ev, 5, "_CodiceIDC"), "999");
    EXPECT_EQ(shown(page->userCodesGrid(), 1, "_FPT_Ins"), "C3");
    EXPECT_EQ(e->accountCode(2)->text(), "F9");
    EXPECT_EQ(e->callParameter(0)->text(), "6");
    // This byte was not altered on the panel, so the switch comes back as it was written, as does
    // the protocol of receiver 3.
    EXPECT_TRUE(e->delayedRestore()->isChecked());
}
