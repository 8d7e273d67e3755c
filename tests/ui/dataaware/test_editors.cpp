// Data-aware editors, edit masks and the shared combo change handlers, on hand-made datasets.
#include "ui/dataaware/combodispatch.h"
#include "ui/dataaware/editmask.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"

#include "platform/localeinfo.h"
#include "platform/ui/scripteddialogs.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ds::FieldDef;
using ds::FieldKind;

// Column layout shared by the editor tests. The third number of a text field is its size, the next
// string its edit mask, and the last two numbers of `_TempoSirena` its limits 0 and 240. The tests
// rely on these: 16 for `_NomeSistema` turns up as the edit's maxLength, and 300 is refused for
// `_TempoSirena`.
ds::Dataset makeParams()
{
    return ds::Dataset("CDSet_ParVari",
                       {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_TamperLinea", FieldKind::Boolean},
                        FieldDef{"_TipoTamperLinea", FieldKind::Text, 64},
                        FieldDef{"_NomeSistema", FieldKind::Text, 16},
                        FieldDef{"_PulseDuration", FieldKind::Text, 8, "!99:99:99;1;_"},
                        FieldDef{"_Net_LocalIPAddress", FieldKind::Text, 64, "!999.999.999.999;1; "},
                        FieldDef{"_RicaricaBatteria", FieldKind::Text, 4},
                        FieldDef{"_TempoSirena", FieldKind::Integer, 0, {}, {}, 0, 240},
                        FieldDef{"_Input2", FieldKind::Text, 30}});
}

struct Params
{
    // Must stay before `source`, which takes its address: members are destroyed in reverse order,
    // so the source goes before the dataset it points to.
    ds::Dataset set = makeParams();
    ds::DataSource source{"DataSource_ParVari", &set};
    // Row 1 holds false, "Normalmente cerrado" and "0"; row 2 holds true, "Otro" and "1", so
    // moving between them is visible in any bound editor. `_PulseDuration`, `_Net_LocalIPAddress`,
    // `_TempoSirena` and `_Input2` are left unset, and the refused-value test needs that null.
    Params(int rows = 2)
    {
        set.open();
        for (int i = 1; i <= rows; ++i) {
            set.append();
            set.fieldByName("_ID").setInteger(i);
            set.fieldByName("_TamperLinea").setBoolean(i == 2);
            set.fieldByName("_TipoTamperLinea").setString(i == 1 ? "Normalmente cerrado" : "Otro");
            set.fieldByName("_NomeSistema").setString(QStringLiteral("CENTRAL %1").arg(i));
            set.fieldByName("_RicaricaBatteria").setString(i == 1 ? "0" : "1");
            set.post();
        }
        // Appending leaves the last row current; the tests expect to start on row 1.
        set.first();
    }
};

// Editors in the tests are stack objects with `window` as parent. They are destroyed when the test
// body ends, before the fixture's window, so the window never deletes them a second time.
// `dialogs` comes before `useDialogs`, which keeps a reference to it.
class EditorsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Masks containing ':' or '/' are translated with the separators in force, so they are
        // fixed here to make the expected masks independent of the machine's locale.
        OverrideLocaleSeparators(":", "/");
        window.resize(400, 300);
        window.show();
        // Focus and key events sent to the child editors need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    QWidget window;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Edit masks

TEST(EditMaskTest, TranslatesTheDataModelNotation)
{
    // Plain TEST cases have no fixture to set the separators, so each one that depends on them
    // does it itself.
    OverrideLocaleSeparators(":", "/");
    struct Case
    {
        const char *mask;
        const char *qt;
        bool saveLiterals;
    };
    // A mask has three parts split by semicolons: the pattern, the save-literals flag and the
    // blank character. Digits swap between the notations: an optional digit is 9 in the data model
    // and 0 in Qt, a required one the reverse. So "LlAaCc0;1;*" becomes "AaNnXx9;*", with the flag
    // 1 moved out into saveLiterals. A leading '!' is dropped, since in Qt it would switch off
    // case conversion; that is what "<>" turns into.
    const Case cases[] = {
        {"!99:99:99;1;_", "00:00:00;_", true},
        {"999999;1;_", "000000;_", true},
        {">aaaa;1;_", ">nnnn;_", true},
        {"99999;1;_", "00000;_", true},
        {"#999999999999999;1;_", "#000000000000000;_", true},
        {"!(+99) 999999999999;0;_", "(+00) 000000000000;_", false},
        {"00/00;1;_", "99/99;_", true},
        {"LlAaCc0;1;*", "AaNnXx9;*", true},
        {"\\A9;1;_", "\\A0;_", true}, // an escaped literal stays literal in Qt's notation
        {"<>CC;1;_", "!XX;_", true},
    };
    for (const Case &c : cases) {
        const EditMask m = TranslateEditMask(c.mask);
        EXPECT_EQ(m.inputMask, QString(c.qt)) << c.mask;
        EXPECT_EQ(m.saveLiterals, c.saveLiterals) << c.mask;
        EXPECT_FALSE(m.ipAddress) << c.mask;
    }
    // The dotted-address mask is recognised as a whole and flagged, because a digit pattern alone
    // could not keep a group at or below 255. ApplyEditMask then uses a validator for it.
    EXPECT_TRUE(TranslateEditMask("!999.999.999.999;1; ").ipAddress);
    EXPECT_TRUE(TranslateEditMask("").isEmpty());

    // Another locale's separators go into the mask.
    OverrideLocaleSeparators(".", "-");
    EXPECT_EQ(TranslateEditMask("!99:99:99;1;_").inputMask, "00.00.00;_");
    EXPECT_EQ(TranslateEditMask("99/99;1;_").inputMask, "00-00;_");
    // The override stays in force after the call, so the usual separators are put back for
    // whatever test runs next.
    OverrideLocaleSeparators(":", "/");
}

TEST(EditMaskTest, StoredTextKeepsPositionsOrTheTypedCharacters)
{
    OverrideLocaleSeparators(":", "/");
    const EditMask time = TranslateEditMask("!99:99:99;1;_");
    // With literals saved, each blank becomes a space and every position is kept: "12:3_:__" is
    // stored as the eight characters "12:3 :  ". A mask in which nothing was typed gives an empty
    // string, not "  :  :  ".
    EXPECT_EQ(StoredTextOf(time, "12:3_:__"), "12:3 :  ");
    EXPECT_EQ(StoredTextOf(time, "__:__:__"), "");
    EXPECT_EQ(StoredTextOf(time, "01:02:03"), "01:02:03");
    const EditMask code = TranslateEditMask("999999;1;_");
    // This pattern has no literals to hold positions, so the two trailing blanks are dropped
    // rather than stored as spaces.
    EXPECT_EQ(StoredTextOf(code, "1234__"), "1234");
    const EditMask phone = TranslateEditMask("!(+99) 999999999999;0;_");
    // Flag 0 stores just the typed characters: the brackets, plus sign and space go, leaving
    // "391234". EditText puts the literals back and fills the eight unused places of the
    // twelve-digit part with spaces, so the text lines up with the mask again.
    EXPECT_EQ(StoredTextOf(phone, "(+39) 1234________"), "391234");
    EXPECT_EQ(EditText(phone, "391234"), "(+39) 1234        ");

    QLineEdit edit;
    ApplyEditMask(&edit, time);
    edit.setText(EditText(time, "07:30:00"));
    // Round trip: stored text is turned into edit text, shown under the mask, and read back
    // unchanged.
    EXPECT_EQ(StoredText(time, &edit), "07:30:00");
}

TEST(EditMaskTest, Ipv4FieldsTakeOnlyDottedAddresses)
{
    QLineEdit edit;
    ApplyEditMask(&edit, "!999.999.999.999;1; ");
    EXPECT_TRUE(edit.inputMask().isEmpty());
    ASSERT_NE(edit.validator(), nullptr);
    QTest::keyClicks(&edit, "192.168.1.300x");
    EXPECT_EQ(edit.text(), "192.168.1.30");
    // Leading zeros are allowed in a group; an address needs four groups, each no greater than
    // 255.
    EXPECT_TRUE(IsIpv4Address("192.168.001.010"));
    EXPECT_FALSE(IsIpv4Address("192.168.1"));
    EXPECT_FALSE(IsIpv4Address("256.1.1.1"));
}

// ---------------------------------------------------------------------------------------------
// Editors

TEST_F(EditorsTest, EditShowsTheRecordAndWritesWhatIsTyped)
{
    Params p;
    DBEdit edit(&window);
    edit.setObjectName("DBEdit33");
    edit.setDataSource(&p.source);
    edit.setDataField("_NomeSistema");
    edit.show();
    EXPECT_EQ(edit.text(), "CENTRAL 1");
    // The limit comes from the field's size, so typing cannot produce more than the field can
    // hold.
    EXPECT_EQ(edit.maxLength(), 16);
    p.set.setRecNo(2);
    EXPECT_EQ(edit.text(), "CENTRAL 2");

    edit.setFocus();
    // The selected text is replaced by the first key. That key also puts the dataset into Edit,
    // and the field already holds the typed text while the edit still has the focus: nothing has
    // to be left or confirmed first.
    edit.selectAll();
    QTest::keyClicks(&edit, "OFICINA");
    EXPECT_EQ(p.set.state(), ds::DatasetState::Edit);
    EXPECT_EQ(p.set.fieldByName("_NomeSistema").asString(), "OFICINA");
    // Escape cancels the whole record edit, not just the text, and the edit then shows the stored
    // value again.
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(p.set.state(), ds::DatasetState::Browse);
    EXPECT_EQ(edit.text(), "CENTRAL 2");

    // Closed dataset: read-only and empty.
    p.set.close();
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), "");
}

TEST_F(EditorsTest, MaskedAndAddressEditsStoreTheFieldForm)
{
    Params p;
    DBEdit pulse(&window);
    pulse.setDataSource(&p.source);
    pulse.setDataField("_PulseDuration");
    EXPECT_EQ(pulse.inputMask(), "00:00:00;_");
    pulse.show();
    pulse.setFocus();
    // Typing starts at the first place of the mask. The four digits fill "01:30" and step over the
    // colon, so the seconds stay blank and are stored as two spaces: "01:30:  ".
    pulse.setCursorPosition(0);
    QTest::keyClicks(&pulse, "0130");
    QTest::keyClick(&pulse, Qt::Key_Return);
    EXPECT_EQ(p.set.fieldByName("_PulseDuration").asString(), "01:30:  ");

    DBEdit ip(&window);
    ip.setDataSource(&p.source);
    ip.setDataField("_Net_LocalIPAddress");
    ip.show();
    ip.setFocus();
    // No Return here: the address is in the field after its last key.
    QTest::keyClicks(&ip, "10.0.0.254");
    EXPECT_EQ(p.set.fieldByName("_Net_LocalIPAddress").asString(), "10.0.0.254");
}

TEST_F(EditorsTest, SecretsUsePasswordEchoWithAnOptionalToggle)
{
    Params p;
    DBEdit secret(&window);
    secret.setDataSource(&p.source);
    secret.setDataField("_NomeSistema");
    // The second argument asks for the toggle, which is added as a single action of the line edit.
    // Triggering it switches between Password and Normal echo, and a second trigger hides the text
    // again.
    secret.setSecret(true, true);
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret.actions().size(), 1);
    secret.actions().first()->trigger();
    EXPECT_EQ(secret.echoMode(), QLineEdit::Normal);
    secret.actions().first()->trigger();
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
}

TEST_F(EditorsTest, EnterPostsTheCodeEdits)
{
    Params p;
    DBEdit code(&window);
    code.setObjectName("DBEdit13");
    code.setDataSource(&p.source);
    code.setDataField("_NomeSistema");
    // Binds the handler that posts on Return. Without it the test could not count on the dataset
    // being back in Browse after the key.
    DBEditKeyDownPost(code);
    code.show();
    code.setFocus();
    // Nothing is selected and the cursor stands at the end of the shown text, so the 9 is added to
    // "CENTRAL 1" and gives "CENTRAL 19".
    QTest::keyClicks(&code, "9");
    EXPECT_EQ(p.set.state(), ds::DatasetState::Edit);
    QTest::keyClick(&code, Qt::Key_Return);
    EXPECT_EQ(p.set.state(), ds::DatasetState::Browse);
    EXPECT_EQ(p.set.fieldByName("_NomeSistema").asString(), "CENTRAL 19");
}

TEST_F(EditorsTest, OnOffBoxShowsItsStateInTheCaption)
{
    Params p;
    DBCheckBox box(&window);
    box.setObjectName("DBCheckBox35");
    box.setDataSource(&p.source);
    box.setDataField("_TamperLinea");
    box.setOnOffCaptions();
    box.show();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.text(), "OFF");
    EXPECT_FALSE(box.font().bold());
    p.set.setRecNo(2);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.text(), "ON");
    EXPECT_TRUE(box.font().bold());

    // The click writes the field at once and leaves the record in Edit. The caption follows the
    // unposted value, so it already reads OFF before the post.
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(p.set.fieldByName("_TamperLinea").asBoolean());
    EXPECT_EQ(p.set.state(), ds::DatasetState::Edit);
    EXPECT_EQ(box.text(), "OFF");
    p.set.post();

    // A box of a closed dataset keeps its design caption.
    Params closed;
    closed.set.close();
    DBCheckBox other(&window);
    other.setDataSource(&closed.source);
    other.setDataField("_TamperLinea");
    other.setOnOffCaptions();
    // Checked by code, without a field behind it. The caption stays OFF because it follows the
    // field and not the check mark, and the checked state gives the click below something it could
    // wrongly change.
    other.setChecked(true);
    EXPECT_EQ(other.text(), "OFF");
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_TRUE(other.isChecked()); // nothing to write to: the click changes nothing
}

TEST_F(EditorsTest, ComboShowsTheFieldAndAChoiceWritesIt)
{
    Params p;
    DBComboBox combo(&window);
    combo.setObjectName("DBComboBox18");
    combo.setDataSource(&p.source);
    combo.setDataField("_TipoTamperLinea");
    combo.setItems({"Normalmente cerrado", "Con resistencia de fin de linea"});
    int changes = 0;
    QObject::connect(&combo, &DBComboBox::changed, [&] { ++changes; });
    EXPECT_EQ(combo.currentIndex(), 0);
    p.set.setRecNo(2); // "Otro" is no item: nothing shown
    EXPECT_EQ(combo.currentIndex(), -1);
    // Emitting `activated` stands for the user's choice but does not move the combo's index by
    // itself. It is still -1 here, so the handler must use the index it is given; the 1 checked
    // afterwards shows that the combo took up the written value.
    Q_EMIT combo.activated(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.set.fieldByName("_TipoTamperLinea").asString(), "Con resistencia de fin de linea");
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(EditorsTest, RadioGroupStoresTheItemValue)
{
    Params p;
    DBRadioGroup group(&window);
    group.setObjectName("DBRadioGroup2");
    group.setItems({"NO", "SI"});
    // Set before any source is attached. Record 1 holds "0", so attaching the field must bring the
    // index back to 0.
    group.setItemIndex(1); // shown first until a record is displayed
    EXPECT_EQ(group.itemIndex(), 1);
    group.setDataSource(&p.source);
    group.setDataField("_RicaricaBatteria");
    group.show();
    EXPECT_EQ(group.itemIndex(), 0);
    auto buttons = group.findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 2);
    // The field receives the button's position as text: "SI" is item 1 and is stored as "1", not
    // as its caption.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(p.set.fieldByName("_RicaricaBatteria").asString(), "1");
    p.set.post();
    p.set.setRecNo(2);
    EXPECT_EQ(group.itemIndex(), 1);
}

TEST_F(EditorsTest, LookupWritesTheKeyOfTheChosenRow)
{
    Params p;
    ds::Dataset list("CDSet_ZoneRadio",
                     {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Nome", FieldKind::Text, 30}});
    list.open();
    // Item 0 has an empty name, so list positions 0, 1 and 2 match the numbers in the texts:
    // choosing position 2 must store "ZONA 2".
    for (int i = 0; i < 3; ++i) {
        list.append();
        list.fieldByName("_ID").setInteger(i);
        list.fieldByName("_Nome").setString(i == 0 ? "" : QStringLiteral("ZONA %1").arg(i));
        list.post();
    }
    ds::DataSource listSource("DataSource_ZoneRadio", &list);
    DBLookupComboBox lookup(&window);
    lookup.setDataSource(&p.source);
    lookup.setDataField("_Input2");
    lookup.setListSource(&listSource);
    lookup.setKeyField("_Nome");
    lookup.setListField("_Nome");
    ASSERT_EQ(lookup.count(), 3);
    Q_EMIT lookup.activated(2);
    EXPECT_EQ(p.set.fieldByName("_Input2").asString(), "ZONA 2");
    // The list follows its dataset.
    list.setRecNo(2);
    list.edit();
    list.fieldByName("_Nome").setString("PATIO");
    list.post();
    EXPECT_EQ(lookup.itemText(2), "ZONA 2");
    EXPECT_EQ(lookup.itemText(1), "PATIO");
    ComboBox_AutoWidth(lookup);
    EXPECT_GE(lookup.dropDownWidth(), lookup.width());
}

TEST_F(EditorsTest, LabelsShowPanelTextsAsPlainText)
{
    Params p;
    p.set.edit();
    p.set.fieldByName("_NomeSistema").setString("<b>x</b>");
    p.set.post();
    DBText label(&window);
    label.setDataSource(&p.source);
    label.setDataField("_NomeSistema");
    // A label left to detect the format itself would take the tags as markup and show a bold x;
    // plain text shows the panel's characters exactly as stored.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>x</b>");
}

TEST_F(EditorsTest, ARefusedValueIsReportedAndNotKept)
{
    Params p;
    DBEdit edit(&window);
    edit.setDataSource(&p.source);
    edit.setDataField("_TempoSirena");
    edit.show();
    edit.setFocus();
    // 300 is above the field's maximum of 240, though 3 and 30 on the way are within it. There
    // must be one dialog in all, and the field must end up null as the fixture left it, not
    // holding 30.
    QTest::keyClicks(&edit, "300");
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(p.set.fieldByName("_TempoSirena").isNull());
}

TEST_F(EditorsTest, CloudWarningAsksUntilAnsweredYes)
{
    // The accepted answer is static and shared by all warning objects, so it is cleared before the
    // test and again at its end; otherwise the result would depend on the order of the tests.
    CloudParameterWarning::resetForTests();
    Params p;
    DBEdit edit(&window);
    edit.setObjectName("DBEdit8");
    edit.setDataSource(&p.source);
    edit.setDataField("_NomeSistema");
    CloudParameterWarning warning;
    warning.guard(&edit);
    edit.show();
    edit.setFocus();
    // The answer must be queued before the click, because the dialog is asked for and answered
    // while the click is being handled.
    dialogs.buttons.push_back(platform::DialogButton::No);
    QTest::mouseClick(&edit, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "WARNING !!!\rTo modify this field incorrectly,\rit can cause problems of "
              "malfunction related to the network connection.\rDo you want to proceed anyway?");
    EXPECT_EQ(dialogs.shown[0].icon, platform::DialogIcon::None);
    EXPECT_EQ(dialogs.shown[0].buttons, platform::DialogButton::Yes | platform::DialogButton::No);
    // A No leaves the edit writable and is not remembered, so the next click asks again. After a
    // Yes, a third click opens no dialog and the count stays at 2.
    EXPECT_FALSE(edit.isReadOnly());
    dialogs.buttons.push_back(platform::DialogButton::Yes);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(CloudParameterWarning::accepted());
    CloudParameterWarning::resetForTests();
}

// ---------------------------------------------------------------------------------------------
// The combo change dispatch

namespace {

// One master record with four nested tables. `root` is declared first because the others are built
// on it, and the sources come last because they point to the tables; destruction runs the other
// way round.
struct Tables
{
    ds::Dataset root{"CDSet_Tarnovelle",
                     {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Ingressi", FieldKind::Nested},
                      FieldDef{"_Uscite", FieldKind::Nested}, FieldDef{"_Messaggi", FieldKind::Nested},
                      FieldDef{"_Parziali", FieldKind::Nested}}};
    ds::Dataset zones{"CDSet_Ingressi",
                      {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_FuncIngresso", FieldKind::Text, 64},
                       FieldDef{"_TipoIngresso", FieldKind::Text, 64},
                       FieldDef{"_TimeInIngresso", FieldKind::Integer}},
                      root,
                      "_Ingressi"};
    ds::Dataset outputs{"CDSet_Uscite",
                        {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Msg2", FieldKind::Text, 16},
                         FieldDef{"_IMsg2", FieldKind::Integer}, FieldDef{"_Polarita", FieldKind::Text, 64}},
                        root,
                        "_Uscite"};
    ds::Dataset messages{"CDSet_Messaggi",
                         {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Messaggio", FieldKind::Text, 30}},
                         root,
                         "_Messaggi"};
    ds::Dataset partitions{"CDSet_Parziali",
                           {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Msg1", FieldKind::Text, 30},
                            FieldDef{"_IMsg1", FieldKind::Integer}},
                           root,
                           "_Parziali"};
    ds::DataSource zonesSource{"DataSource_Ingressi", &zones};
    ds::DataSource outputsSource{"DataSource_Uscite", &outputs};
    ds::DataSource partitionsSource{"DataSource_Parziali", &partitions};

    Tables()
    {
        root.open();
        // The nested rows belong to the master's current record, so that record has to exist
        // before any of them is appended.
        root.append();
        root.fieldByName("_ID").setInteger(1);
        root.post();
        for (int i = 1; i <= 5; ++i) {
            zones.append();
            zones.fieldByName("_ID").setInteger(i);
            zones.fieldByName("_FuncIngresso").setString("Robo");
            zones.fieldByName("_TipoIngresso").setString("No configurada");
            zones.post();
            outputs.append();
            outputs.fieldByName("_ID").setInteger(i);
            outputs.fieldByName("_Msg2").setString("-");
            outputs.fieldByName("_IMsg2").setInteger(0);
            outputs.post();
        }
        partitions.append();
        partitions.fieldByName("_ID").setInteger(1);
        partitions.post();
        // The message list numbers its words 0.. but a user list need not: give them numbers 10, 20, ...
        const QStringList words = {"-", "ALARMA", "PUERTA", "VENTANA", "PUERTA PRINCIPAL ESTE"};
        // Numbers are ten times the position: "PUERTA" is item 2 with number 20, so a handler that
        // stored the position would be caught. The last word has 21 characters, which fits the
        // list's 30 but not the 16 of `_Msg2`.
        for (int i = 0; i < words.size(); ++i) {
            messages.append();
            messages.fieldByName("_ID").setInteger(10 * i);
            messages.fieldByName("_Messaggio").setString(words[i]);
            messages.post();
        }
        zones.first();
        outputs.first();
    }
    QString zoneText(int r, const char *f)
    {
        // Reads through a clone, so moving to row r leaves the dataset's own current record alone
        // and a check cannot disturb the position a test is about to verify.
        auto c = zones.clone();
        c->setRecNo(r);
        return c->fieldByName(f).asString();
    }
    QVariant outputValue(int r, const char *f)
    {
        auto c = outputs.clone();
        c->setRecNo(r);
        return c->fieldByName(f).value();
    }
};

} // namespace

// Puts two multi-select grids over the nested tables and one dispatcher over both. A test binds a
// combo, selects rows, and emits `activated` as a user's choice would; the dispatcher then spreads
// the value according to the combo's dataset and field.
class DispatchTest : public EditorsTest
{
  protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        zonesGrid = new DBGrid(&window);
        zonesGrid->setObjectName("DBGrid15");
        zonesGrid->setDataSource(&t.zonesSource);
        zonesGrid->setColumns({{"_ID", "ZONAS", 46},
                               {"_FuncIngresso", "FUNCIONES", 130},
                               {"_TipoIngresso", "TIPO", 130},
                               {"_TimeInIngresso", "TIEMPO ZONA", 130}});
        zonesGrid->setMultiSelect(true);
        outputsGrid = new DBGrid(&window);
        outputsGrid->setObjectName("DBGrid16");
        outputsGrid->setDataSource(&t.outputsSource);
        outputsGrid->setColumns({{"_ID", "SALIDAS", 46}, {"_Msg2", "MENSAJE 2", 100}});
        outputsGrid->setMultiSelect(true);
        zonesGrid->show();
        outputsGrid->show();
        // The word list the dispatcher looks a chosen text up in to find the number stored beside
        // it.
        dispatch.setVocabulary(&t.messages);
    }
    // Views go before the datasets they show.
    void TearDown() override
    {
        // The tables are members of this class and are gone before the base class destroys
        // `window`. Left to their parent, the grids would outlive their datasets. Deleting them
        // here also takes them off the window's child list.
        delete zonesGrid;
        delete outputsGrid;
    }
    void select(DBGrid *g, ds::Dataset &d, std::initializer_list<int> rows, int current)
    {
        g->clearSelectedRows();
        for (int r : rows) {
            d.setRecNo(r);
            g->selectCurrentRow();
        }
        // Moving the dataset does not touch the selection, so the current row may lie outside it;
        // several tests depend on that.
        d.setRecNo(current);
    }
    Tables t;
    DBGrid *zonesGrid = nullptr;
    DBGrid *outputsGrid = nullptr;
    ComboChangeDispatch dispatch;
};

TEST_F(DispatchTest, ZoneFunctionReachesEverySelectedZoneTheTypeOnlyTheCurrentOne)
{
    InPlaceCombo combo({}, zonesGrid->viewport());
    combo.setObjectName("DBComboBox_Ingressi_Funz_Tipo");
    dispatch.bindChange(&combo);
    select(zonesGrid, t.zones, {1, 2, 3, 4, 5}, 3);

    // Row 2 counts from 0 and is record 3, the current one; column 1 is `_FuncIngresso`. All five
    // rows are selected, so "Falla" must reach each of them.
    combo.prepare(*zonesGrid, 2, 1, {"Robo", "Falla"});
    combo.show();
    Q_EMIT combo.activated(1);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(t.zoneText(r, "_FuncIngresso"), "Falla") << r;
    EXPECT_FALSE(combo.isVisible());
    EXPECT_EQ(t.zones.state(), ds::DatasetState::Browse);

    // Same selection, but column 2 is the zone type, which is set for one zone at a time: record 3
    // changes and the selected record 2 does not.
    combo.prepare(*zonesGrid, 2, 2, {"No configurada", "Inalámbrica"});
    combo.show();
    Q_EMIT combo.activated(1);
    EXPECT_EQ(t.zoneText(3, "_TipoIngresso"), "Inalámbrica");
    EXPECT_EQ(t.zoneText(2, "_TipoIngresso"), "No configurada");
    EXPECT_FALSE(combo.isVisible());

    // A number field takes the item's text as a number.
    combo.prepare(*zonesGrid, 2, 3, {"0", "30", "60"});
    Q_EMIT combo.activated(2);
    EXPECT_EQ(t.zoneText(5, "_TimeInIngresso"), "60");
}

TEST_F(DispatchTest, OutputWordAndItsNumberGoToEverySelectedOutput)
{
    InPlaceCombo combo({}, outputsGrid->viewport());
    combo.setObjectName("DBComboBox7");
    dispatch.bindChange(&combo);
    // The current row 1 is not among the selected ones, yet it is written as well. That gives rows
    // 1, 2 and 4, and row 3 shows that the rest is left alone.
    select(outputsGrid, t.outputs, {2, 4}, 1);
    combo.prepare(*outputsGrid, 0, 1, {"-", "ALARMA", "PUERTA", "VENTANA"});
    combo.show();
    Q_EMIT combo.activated(2);
    for (int r : {1, 2, 4}) {
        EXPECT_EQ(t.outputValue(r, "_Msg2").toString(), "PUERTA") << r;
        EXPECT_EQ(t.outputValue(r, "_IMsg2").toInt(), 20) << r; // the word's _ID, not its position
    }
    EXPECT_EQ(t.outputValue(3, "_Msg2").toString(), "-");
    EXPECT_EQ(t.outputValue(3, "_IMsg2").toInt(), 0);
    EXPECT_EQ(t.outputs.state(), ds::DatasetState::Browse);
    EXPECT_EQ(t.outputs.recNo(), 1);
}

TEST_F(DispatchTest, AWordCutToTheFieldKeepsItsNumber)
{
    InPlaceCombo combo({}, outputsGrid->viewport());
    dispatch.bindChange(&combo);
    combo.prepare(*outputsGrid, 2, 1, {"-", "ALARMA", "PUERTA", "VENTANA", "PUERTA PRINCIPAL ESTE"});
    combo.show();
    t.outputs.setRecNo(3);
    // The field keeps the first 16 of the word's 21 characters, "PUERTA PRINCIPAL", which matches
    // no entry of the list. The number 40 can therefore be found only from the full item text, not
    // from what the field holds afterwards.
    Q_EMIT combo.activated(4);
    EXPECT_EQ(t.outputValue(3, "_Msg2").toString(), "PUERTA PRINCIPAL"); // 16 characters
    EXPECT_EQ(t.outputValue(3, "_IMsg2").toInt(), 40);

    // Leaving the combo writes the shown word and its number too.
    t.outputs.setRecNo(4);
    combo.prepare(*outputsGrid, 3, 1, {"-", "ALARMA", "PUERTA", "VENTANA", "PUERTA PRINCIPAL ESTE"});
    combo.show();
    // Setting the index by code emits no `activated`, so the word and its number 30 can come only
    // from the Leave event that follows.
    combo.setCurrentIndex(3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&combo, &leave);
    EXPECT_EQ(t.outputValue(4, "_Msg2").toString(), "VENTANA");
    EXPECT_EQ(t.outputValue(4, "_IMsg2").toInt(), 30);
}

TEST_F(DispatchTest, PartitionWordWritesItsNumber)
{
    DBComboBox combo(&window);
    combo.setDataSource(&t.partitionsSource);
    combo.setDataField("_Msg1");
    combo.setItems({"-", "ALARMA", "PUERTA", "VENTANA"});
    dispatch.bindChange(&combo);
    // An ordinary combo outside a grid: its own handler writes the word to `_Msg1`, then the
    // dispatcher adds 30 to `_IMsg1` and posts.
    Q_EMIT combo.activated(3);
    EXPECT_EQ(t.partitions.fieldByName("_Msg1").asString(), "VENTANA");
    EXPECT_EQ(t.partitions.fieldByName("_IMsg1").asInteger(), 30);
    EXPECT_EQ(t.partitions.state(), ds::DatasetState::Browse);
}

TEST_F(DispatchTest, UnlistedDatasetsChangeNothingBeyondTheCombo)
{
    Params p;
    DBComboBox combo(&window);
    combo.setDataSource(&p.source);
    combo.setDataField("_TipoTamperLinea");
    combo.setItems({"A", "B"});
    combo.show();
    dispatch.bindChange(&combo);
    // The combo itself writes "B"; the dispatcher has no rule for this dataset and must neither
    // post the record nor hide the combo.
    Q_EMIT combo.activated(1);
    EXPECT_EQ(p.set.fieldByName("_TipoTamperLinea").asString(), "B");
    EXPECT_EQ(p.set.state(), ds::DatasetState::Edit); // not posted by the handler
    EXPECT_TRUE(combo.isVisible());
}

TEST_F(DispatchTest, RadioDeviceTypeGoesToTheRadioHandlerAfterThePost)
{
    ds::Dataset radio("CDSet_DeviceRadio560",
                      {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_NomeDevice", FieldKind::Text, 30}});
    radio.open();
    radio.append();
    radio.fieldByName("_ID").setInteger(25);
    radio.post();
    ds::DataSource source("DataSource_RadioDevice560", &radio);
    QString seen;
    // Starts at a value the handler cannot report for an open dataset, so a callback that never
    // runs fails the check below. Browse is expected, because the handler must find the device
    // name already posted.
    ds::DatasetState stateSeen = ds::DatasetState::Inactive;
    dispatch.selectWireless560 = [&](ds::Field &f) {
        seen = f.asString();
        stateSeen = f.dataset().state();
    };
    DBComboBox combo(&window);
    combo.setDataSource(&source);
    combo.setDataField("_NomeDevice");
    combo.setItems({"", "HA560", "HC560"});
    combo.show();
    dispatch.bindChange(&combo);
    Q_EMIT combo.activated(2);
    EXPECT_EQ(seen, "HC560");
    EXPECT_EQ(stateSeen, ds::DatasetState::Browse);
    EXPECT_FALSE(combo.isVisible());
}

TEST_F(DispatchTest, ContactIdCodeCombosPickTheirGridByField)
{
    ds::Dataset zones("CDSet_Ingressi",
                      {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_FPT_AllZona", FieldKind::Text, 2},
                       FieldDef{"_Nome", FieldKind::Text, 30}});
    zones.open();
    for (int i = 1; i <= 3; ++i) {
        zones.append();
        zones.fieldByName("_ID").setInteger(i);
        zones.fieldByName("_FPT_AllZona").setString("00");
        zones.post();
    }
    ds::DataSource source("DataSource_Ingressi", &zones);
    // Declared after its dataset and source, so it is destroyed before them. The combo below is a
    // child of the grid's viewport and must likewise go first, or the grid would try to delete a
    // stack object.
    DBGrid grid(&window);
    grid.setObjectName("DBGrid2");
    grid.setDataSource(&source);
    grid.setColumns({{"_ID", "N", 30}, {"_FPT_AllZona", "ALARMA", 60}, {"_Nome", "ZONA", 60}});
    grid.setMultiSelect(true);
    select(&grid, zones, {1, 3}, 1);
    InPlaceCombo combo({}, grid.viewport());
    combo.setObjectName("DBComboBox_FTP_INGRESSI");
    dispatch.bindIDCChange(&combo);
    combo.prepare(grid, 0, 1, {"00", "0A", "FF"});
    combo.show();
    // Item 2 is "FF". It goes to the selected rows 1 and 3, while row 2 keeps "00".
    Q_EMIT combo.activated(2);
    auto c = zones.clone();
    c->setRecNo(3);
    EXPECT_EQ(c->fieldByName("_FPT_AllZona").asString(), "FF");
    c->setRecNo(2);
    EXPECT_EQ(c->fieldByName("_FPT_AllZona").asString(), "00");
    EXPECT_FALSE(combo.isVisible());

    // Another field: the combo is only hidden.
    combo.prepare(grid, 0, 2, {"X"});
    combo.show();
    Q_EMIT combo.activated(0);
    EXPECT_FALSE(combo.isVisible());
}
