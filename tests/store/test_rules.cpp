// The change rules: each with the field change that triggers it, by an editor's cursor and by a plain
// edit/setValue/post as the panel sections write; the chains where one rule triggers another.
#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/rules.h"
#include "storetestutil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Both texts are compared whole against the recorded warnings, so spelling, double blanks and the
// line break have to match what the rules emit, character for character. The second text is
// expected for the installer code and for the reset code alike.
const QString DuplicateUser = QStringLiteral("Peligro múltiples usuarios tienen el mismo pasword");
const QString InstallationCode =
    QStringLiteral("Peligo uno o mas usuarios tienen el mismo código\r\n"
                   "Pide el restablecimiento  de contraseña o contraseña tecnica");

TEST(AcceptedTexts, DatesTimesAndPulsesTakeTheirAcceptedForm)
{
    // One table serves all three rules because they share a signature: the text as typed, then the
    // separator to use when the text has to be rewritten.
    struct Case
    {
        QString (*rule)(const QString &, const QString &);
        const char *in, *separator, *out;
    };
    // Parts are corrected one by one, not the value as a whole: "20:30:99" becomes 17:30:59, with
    // the hour capped at 17, the seconds at 59 and the minutes kept. A part that is missing, has a
    // single digit or contains a blank becomes 00, so "05/ 3" gives 05-00. The given separator is
    // written only when some part was corrected: "32.05" turns into 31/05, while "12.05" keeps its
    // dot.
    const Case cases[] = {
        {AcceptedExclusionDate, "45/13", "/", "31/12"},   {AcceptedExclusionDate, " 5/1 ", "/", "00/00"},
        {AcceptedExclusionDate, "", "/", "00/00"},        {AcceptedExclusionDate, "1/2", "/", "00/00"},
        {AcceptedExclusionDate, "12/05", "/", "12/05"},   {AcceptedExclusionDate, "31/12", "/", "31/12"},
        {AcceptedExclusionDate, "12.05", "/", "12.05"}, // nothing to correct: the text stays as it is
        {AcceptedExclusionDate, "32.05", "/", "31/05"},   {AcceptedExclusionDate, "05/ 3", "-", "05-00"},
        {AcceptedTimerTime, "25:70", ":", "23:59"},       {AcceptedTimerTime, "  :30", ":", "00:30"},
        {AcceptedTimerTime, "23:59", ":", "23:59"},       {AcceptedTimerTime, "7:3", ":", "00:00"},
        {AcceptedTimerTime, "24:00", ".", "23.00"},       {AcceptedPulseTime, "20:30:99", ":", "17:30:59"},
        {AcceptedPulseTime, "17:59:59", ":", "17:59:59"}, {AcceptedPulseTime, "18:60:00", ":", "17:59:00"},
        {AcceptedPulseTime, "12:  :05", ":", "12:00:05"}, {AcceptedPulseTime, "1:2:3", ":", "00:00:00"},
        {AcceptedPulseTime, "", ".", "00.00.00"},
    };
    for (const Case &c : cases) {
        // The quotes in the failure message make blank and empty inputs visible.
        EXPECT_EQ(c.rule(QString::fromLatin1(c.in), QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.out))
            << '"' << c.in << '"';
    }
    // Blanks are corrected to 00, but a letter inside a part raises instead of being replaced.
    EXPECT_THROW(AcceptedExclusionDate(QStringLiteral("1a/05"), QStringLiteral("/")), ds::DatasetError);
    EXPECT_THROW(AcceptedPulseTime(QStringLiteral("00:0x:00"), QStringLiteral(":")), ds::DatasetError);
}

// Googletest builds a new fixture for each test, so links, codes and warnings left by one test
// don't reach the next. The tests count on the rows that a new LT560 installation starts with,
// such as user 1's code or the "-" message texts.
class Rules : public PanelSeparatorsTest
{
  protected:
    void SetUp() override
    {
        PanelSeparatorsTest::SetUp();
        // A fatal failure in the base setup only ends that function, so without this check the
        // setup would carry on with a half-prepared fixture.
        if (HasFatalFailure()) return;
        dm.AddDataSet(PanelModelLT560);
        dm.setHooks(&hooks);
    }

    // A plain write as the panel sections make it: position, edit, set, post.
    static void write(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        // This moves the cursor of the dataset passed in and leaves it on the written row. Tests
        // that check a cursor afterwards therefore position it again after their preparing writes.
        // Row numbers start at 1.
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    // The same through a second cursor, as the pages' helpers do.
    static void writeThroughClone(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        // The clone has its own position, so the write leaves the cursor of d where it was, and
        // the rule must still fire for a change made through another cursor.
        auto c = d.clone();
        write(*c, recNo, field, value);
    }
    static QString text(ds::Dataset &d, int recNo, const char *field)
    {
        // Reading through a clone keeps the checks from moving the cursor, which matters where a
        // recNo() check follows several reads of the same table.
        auto c = d.clone();
        c->setRecNo(recNo);
        return c->fieldByName(QString::fromLatin1(field)).asString();
    }
    // Unlike text(), this keeps the difference between a field that was never set, equal to
    // QVariant(), and one that holds an empty string.
    static QVariant value(ds::Dataset &d, int recNo, const char *field)
    {
        auto c = d.clone();
        c->setRecNo(recNo);
        return c->fieldByName(QString::fromLatin1(field)).value();
    }
};

TEST_F(Rules, TimeAndDateFieldsAreRewrittenWhoeverWritesThem)
{
    // The post stores the corrected text: day 45 is capped at 31 and month 13 at 12.
    write(dm.CDSet_Time_Esclusione_Data, 2, "_Data1", QStringLiteral("45/13"));
    EXPECT_EQ(text(dm.CDSet_Time_Esclusione_Data, 2, "_Data1"), QStringLiteral("31/12"));
    writeThroughClone(dm.CDSet_Time_Esclusione_Data, 3, "_Data2", QString());
    EXPECT_EQ(text(dm.CDSet_Time_Esclusione_Data, 3, "_Data2"), QStringLiteral("00/00"));
    writeThroughClone(dm.CDSet_Time_Esclusione_Data, 3, "_Data2", QStringLiteral(" 5/1 "));
    EXPECT_EQ(text(dm.CDSet_Time_Esclusione_Data, 3, "_Data2"), QStringLiteral("00/00"));

    // Day row 4 stays current for the rest of the test, so both timer writes below, to rows 2 and
    // 1, are made and read back under the same day.
    dm.CDSet_Time_Day.setRecNo(4);
    write(dm.CDSet_Time_Timers, 2, "_Ora", QStringLiteral("25:70"));
    EXPECT_EQ(text(dm.CDSet_Time_Timers, 2, "_Ora"), QStringLiteral("23:59"));

    write(dm.CDSet_Uscite, 5, "_PulseDuration", QStringLiteral("20:30:99"));
    // Second write to the same output row: the delay has its minutes capped from 61 to 59, and the
    // duration corrected just before must survive it.
    write(dm.CDSet_Uscite, 5, "_PulseDelay", QStringLiteral("00:61:00"));
    EXPECT_EQ(text(dm.CDSet_Uscite, 5, "_PulseDuration"), QStringLiteral("17:30:59"));
    EXPECT_EQ(text(dm.CDSet_Uscite, 5, "_PulseDelay"), QStringLiteral("00:59:00"));

    // Another locale: the rewritten texts use its separators.
    OverrideLocaleSeparators(QStringLiteral("."), QStringLiteral("-"));
    // The results show which override is which: the dot is used for times and the dash for dates.
    // The text typed with ":" is still split correctly and comes back as 23.59.
    write(dm.CDSet_Time_Timers, 1, "_Ora", QStringLiteral("25:70"));
    EXPECT_EQ(text(dm.CDSet_Time_Timers, 1, "_Ora"), QStringLiteral("23.59"));
    write(dm.CDSet_Time_Esclusione_Data, 1, "_Data1", QStringLiteral("1"));
    EXPECT_EQ(text(dm.CDSet_Time_Esclusione_Data, 1, "_Data1"), QStringLiteral("00-00"));
}

TEST_F(Rules, ATextThatIsNoNumberRaisesAndStaysAsTyped)
{
    ds::Dataset &p = dm.CDSet_Time_Esclusione_Data;
    p.setRecNo(1);
    p.edit();
    // The exception comes out of setString itself, before any post, and the field already holds
    // the typed text by then. The cancel below drops the open edit.
    EXPECT_THROW(p.fieldByName(QStringLiteral("_Data1")).setString(QStringLiteral("1a/05")),
                 ds::DatasetError);
    EXPECT_EQ(p.fieldByName(QStringLiteral("_Data1")).asString(), QStringLiteral("1a/05"));
    p.cancel();
}

TEST_F(Rules, OutputFunctionDecidesWhetherPhoneLinksAreAllowed)
{
    // The cases share one output row, so each starts from the flag left by the one before. "pilot"
    // follows an allowed function, so its false has to come from the rule, which shows that the
    // comparison is case-sensitive.
    const std::pair<const char *, bool> cases[] = {
        {"Pilot", true},
        {"Alarma", false},
        {"Multifunction", true},
        {"pilot", false},
        {"Salida deshabilitada", false},
    };
    for (const auto &[function, allowed] : cases) {
        write(dm.CDSet_Uscite, 3, "_FunzioneUscita", QString::fromLatin1(function));
        EXPECT_EQ(value(dm.CDSet_Uscite, 3, "_EnableAssociaTelx"), QVariant(allowed)) << function;
    }
}

TEST_F(Rules, ZoneNameReachesItsContactIdEventAndTheLinkedOlderDevices)
{
    // Older-series devices: 1 has input 2 on zone 3, 2 has input 2 on zone 4, 3 has input 5 on zone 3.
    write(dm.CDSet_DeviceRadio, 1, "_In2", 3);
    // _In2 holds the linked zone's number and _Input2 the copy of its name. Device 2 points at
    // zone 4, so it is the control that must stay unset when zone 3 is renamed.
    write(dm.CDSet_DeviceRadio, 2, "_In2", 4);
    write(dm.CDSet_DeviceRadio, 3, "_In5", 3);
    dm.CDSet_DeviceRadio.setRecNo(7);

    write(dm.CDSet_Ingressi, 3, "_Nome", QStringLiteral("PUERTA"));
    // Zone n has its event in row 28 + n, so zone 3 is row 31. The event name is the zone name
    // followed by its four message texts, with "-" for a slot without a message. Row 30 still has
    // its starting form, which shows that only the changed zone's event is rebuilt.
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 31, "_Nome"), QStringLiteral("PUERTA - - - -"));
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 30, "_Nome"), QStringLiteral("2 (-,-,-,-)"));
    EXPECT_EQ(text(dm.CDSet_DeviceRadio, 1, "_Input2"), QStringLiteral("PUERTA"));
    EXPECT_EQ(text(dm.CDSet_DeviceRadio, 3, "_Input5"), QStringLiteral("PUERTA"));
    EXPECT_EQ(value(dm.CDSet_DeviceRadio, 2, "_Input2"), QVariant());
    EXPECT_EQ(value(dm.CDSet_DeviceRadio, 1, "_Input1"), QVariant());
    EXPECT_EQ(dm.CDSet_DeviceRadio.recNo(), 7); // the device cursor stays where it was

    // A changed message text runs the same rule as a changed name; slot 4 is the last word of the
    // event name.
    writeThroughClone(dm.CDSet_Ingressi, 3, "_Msg4", QStringLiteral("ABIERTA"));
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 31, "_Nome"), QStringLiteral("PUERTA - - - ABIERTA"));

    // While the events table is being edited it is left alone.
    dm.CDSet_ContactID_Eventi.setRecNo(1);
    // The open edit is on the data module's own events cursor, so the zone has to be written
    // through a clone. The skipped update isn't made up after the cancel: the event keeps PUERTA,
    // while the device copy already says VENTANA.
    dm.CDSet_ContactID_Eventi.edit();
    writeThroughClone(dm.CDSet_Ingressi, 3, "_Nome", QStringLiteral("VENTANA"));
    dm.CDSet_ContactID_Eventi.cancel();
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 31, "_Nome"), QStringLiteral("PUERTA - - - ABIERTA"));
    EXPECT_EQ(text(dm.CDSet_DeviceRadio, 1, "_Input2"), QStringLiteral("VENTANA"));
}

TEST_F(Rules, ZoneTypeChangeUnlinksTheZoneFromPanelSeriesDevices)
{
    // Device 25 is linked to zone 5 in slot 3 and device 26 in slot 1, so the rule has to search
    // the slots. Device 27 is linked to zone 6 and must keep its link.
    write(dm.CDSet_DeviceRadio560, 25, "_In3", 5);
    write(dm.CDSet_DeviceRadio560, 25, "_Input3", QStringLiteral("5"));
    write(dm.CDSet_DeviceRadio560, 26, "_In1", 5);
    write(dm.CDSet_DeviceRadio560, 27, "_In3", 6);
    write(dm.CDSet_DeviceRadio560, 27, "_Input3", QStringLiteral("6"));

    write(dm.CDSet_Ingressi, 5, "_TipoIngresso", QStringLiteral("Inalámbrica"));
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 25, "_In3"), QVariant(0));
    // Unlinking writes an empty string, not an unset value, and sets the zone number to 0.
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 25, "_Input3"), QVariant(QString()));
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 26, "_In1"), QVariant(0));
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 27, "_In3"), QVariant(6));
    EXPECT_EQ(text(dm.CDSet_DeviceRadio560, 27, "_Input3"), QStringLiteral("6"));

    // Writing the same type again is no change: a new link survives it.
    write(dm.CDSet_DeviceRadio560, 25, "_In3", 5);
    // The rule compares old and new value; if it ran on any write, the link made just above would
    // be back at 0.
    write(dm.CDSet_Ingressi, 5, "_TipoIngresso", QStringLiteral("Inalámbrica"));
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 25, "_In3"), QVariant(5));
}

TEST_F(Rules, MessageTextReachesEveryReferenceAndThroughTheZoneRuleTheEvents)
{
    // References to message 5: zone 2 slot 2, zone 7 slot 5 (never kept), output 1 slot 3,
    // partition 1 slot 4, group 2 slot 1.
    write(dm.CDSet_Ingressi, 2, "_IMsg2", 5);
    write(dm.CDSet_Ingressi, 7, "_IMsg5", 5);
    write(dm.CDSet_Uscite, 1, "_IMsg3", 5);
    write(dm.CDSet_Parziali, 1, "_IMsg4", 5);
    write(dm.CDSet_Group, 2, "_IMsg1", 5);
    dm.CDSet_Ingressi.setRecNo(10);
    // The preparing writes may have raised the counter, so it starts from 0 for the message
    // change.
    hooks.invalidations = 0;

    // As the message section writes it: the data module's cursor, edit, setValue, post.
    write(dm.CDSet_Messaggi, 6, "_Messaggio", QStringLiteral("VENTANA"));
    // Message numbers start at 0 in row 1, so row 6 is message 5. The references above use the
    // number, not the row, and the checks below mean nothing if this doesn't hold.
    ASSERT_EQ(value(dm.CDSet_Messaggi, 6, "_ID"), QVariant(5));
    EXPECT_EQ(text(dm.CDSet_Ingressi, 2, "_Msg2"), QStringLiteral("VENTANA"));
    EXPECT_EQ(text(dm.CDSet_Ingressi, 2, "_Msg1"), QStringLiteral("-"));
    EXPECT_EQ(value(dm.CDSet_Ingressi, 7, "_Msg5"), QVariant());
    EXPECT_EQ(text(dm.CDSet_Uscite, 1, "_Msg3"), QStringLiteral("VENTANA"));
    EXPECT_EQ(text(dm.CDSet_Parziali, 1, "_Msg4"), QStringLiteral("VENTANA"));
    EXPECT_EQ(text(dm.CDSet_Group, 2, "_Msg1"), QStringLiteral("VENTANA"));
    EXPECT_EQ(text(dm.CDSet_Group, 1, "_Msg1"), QStringLiteral("-"));
    // The zone's changed text ran the zone rule: its Contact ID event follows.
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 30, "_Nome"), QStringLiteral("2 - VENTANA - -"));
    // Four tables received the new text, yet the change is expected to invalidate only once.
    EXPECT_EQ(hooks.invalidations, 1);
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 10);

    // Message 0 is the "-" entry: changing it rewrites every slot that names no message.
    writeThroughClone(dm.CDSet_Messaggi, 1, "_Messaggio", QStringLiteral("NADA"));
    // Zone 40 was never given a message, so its slot carries number 0 and follows message 0. An
    // unset number, as in partition 1 slot 2, is not the same as 0.
    EXPECT_EQ(text(dm.CDSet_Ingressi, 40, "_Msg3"), QStringLiteral("NADA"));
    EXPECT_EQ(text(dm.CDSet_Ingressi, 2, "_Msg2"), QStringLiteral("VENTANA"));
    EXPECT_EQ(value(dm.CDSet_Parziali, 1, "_Msg2"), QVariant()); // no number, no copy
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 29, "_Nome"), QStringLiteral("1 NADA NADA NADA NADA"));
    // The counter was not reset in between: one for message 5 and one for message 0.
    EXPECT_EQ(hooks.invalidations, 2);
}

TEST_F(Rules, ZoneExpansionSwitchPutsUnknownTypesOfTheFirst24ZonesBack)
{
    // An unknown type is stored as written; nothing corrects it until the expansion switch
    // changes.
    write(dm.CDSet_Ingressi, 5, "_TipoIngresso", QStringLiteral("Bogus"));
    write(dm.CDSet_Ingressi, 6, "_TipoIngresso", QStringLiteral("inalámbrica")); // known, any case
    write(dm.CDSet_Ingressi, 24, "_TipoIngresso", QString());
    write(dm.CDSet_Ingressi, 25, "_TipoIngresso", QStringLiteral("Bogus"));
    // The order matters: setting the type afterwards would already have cleared the link, and the
    // check below would prove nothing about the switch.
    write(dm.CDSet_DeviceRadio560, 30, "_In2", 5); // linked after the type was set
    dm.CDSet_Ingressi.setRecNo(12);

    write(dm.CDSet_ExpIngressi, 1, "_Enable", true);
    EXPECT_EQ(text(dm.CDSet_Ingressi, 5, "_TipoIngresso"), QStringLiteral("No configurada"));
    // A known type is recognised in any case and keeps its own spelling.
    EXPECT_EQ(text(dm.CDSet_Ingressi, 6, "_TipoIngresso"), QStringLiteral("inalámbrica"));
    EXPECT_EQ(text(dm.CDSet_Ingressi, 24, "_TipoIngresso"), QStringLiteral("No configurada"));
    // Zone 25 lies just past the range, and zone 24, with an empty type, is the last one
    // corrected.
    EXPECT_EQ(text(dm.CDSet_Ingressi, 25, "_TipoIngresso"), QStringLiteral("Bogus"));
    // The corrected type ran the zone-type rule.
    EXPECT_EQ(value(dm.CDSet_DeviceRadio560, 30, "_In2"), QVariant(0));
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 12);

    // Switching it off again runs the rule too.
    write(dm.CDSet_Ingressi, 5, "_TipoIngresso", QStringLiteral("Bogus"));
    write(dm.CDSet_ExpIngressi, 1, "_Enable", false);
    EXPECT_EQ(text(dm.CDSet_Ingressi, 5, "_TipoIngresso"), QStringLiteral("No configurada"));
}

TEST_F(Rules, DuplicateUserCodesWarnAndTheCodeStays)
{
    write(dm.CDSet_Utenti, 2, "_Codice", QStringLiteral("842063")); // user 1's code
    EXPECT_EQ(hooks.warnings, QStringList{DuplicateUser});
    EXPECT_EQ(text(dm.CDSet_Utenti, 2, "_Codice"), QStringLiteral("842063"));

    hooks.warnings.clear();
    // A code equal to the installer's gives only the installation warning while no other user has
    // it.
    write(dm.CDSet_Utenti, 3, "_Codice", QStringLiteral("528374")); // the installer code, no other user
    EXPECT_EQ(hooks.warnings, QStringList{InstallationCode});

    hooks.warnings.clear();
    // User 3 got this code just above, so both checks hit. The list comparison also fixes their
    // order: the duplicate warning comes first.
    write(dm.CDSet_Utenti, 4, "_Codice", QStringLiteral("528374")); // both
    EXPECT_EQ(hooks.warnings, (QStringList{DuplicateUser, InstallationCode}));

    hooks.warnings.clear();
    write(dm.CDSet_Utenti, 5, "_Codice", QStringLiteral("461730")); // the reset code
    write(dm.CDSet_Utenti, 6, "_Codice", QStringLiteral("111111"));
    write(dm.CDSet_Utenti, 4, "_Codice", QStringLiteral("------")); // unassigned, like many others
    write(dm.CDSet_Utenti, 7, "_Codice", QString());
    write(dm.CDSet_Utenti, 8, "_Codice", QStringLiteral("----"));
    write(dm.CDSet_Utenti, 9, "_Codice", QStringLiteral("----"));
    // The six writes above leave a single warning, the one for the reset code. Dashes of either
    // length and an empty code count as unassigned, so rows 8 and 9 may hold the same text without
    // being duplicates.
    EXPECT_EQ(hooks.warnings, QStringList{InstallationCode});
    EXPECT_EQ(text(dm.CDSet_Utenti, 5, "_Codice"), QStringLiteral("461730"));
}

TEST_F(Rules, UserCodesWrittenByATransferOrIntoNewRowsAreSilent)
{
    hooks.busy = true;
    // The same two writes warn in the previous test; here the busy flag silences them, but the
    // codes are still stored.
    write(dm.CDSet_Utenti, 2, "_Codice", QStringLiteral("842063"));
    write(dm.CDSet_Utenti, 3, "_Codice", QStringLiteral("528374"));
    EXPECT_TRUE(hooks.warnings.isEmpty());
    EXPECT_EQ(text(dm.CDSet_Utenti, 3, "_Codice"), QStringLiteral("528374"));

    hooks.busy = false;
    dm.CDSet_Utenti.last();
    // Removing the last user before appending keeps the number of rows unchanged.
    dm.CDSet_Utenti.remove();
    dm.CDSet_Utenti.append();
    dm.CDSet_Utenti.fieldByName(QStringLiteral("_ID")).setInteger(64);
    // With the busy flag off, this code would bring both warnings in an existing row, since user 3
    // holds it too. The silence can only come from the row being new.
    dm.CDSet_Utenti.fieldByName(QStringLiteral("_Codice")).setString(QStringLiteral("528374"));
    dm.CDSet_Utenti.post();
    EXPECT_TRUE(hooks.warnings.isEmpty());
}

TEST_F(Rules, UserNameReachesTheOutputLinksThatNameTheUser)
{
    const auto link = [this](int output, int user, const QString &name) {
        // The link rows belong to the current output, so the output has to be selected before the
        // append.
        dm.CDSet_Uscite.setRecNo(output);
        dm.CDSet_UserLink.append();
        dm.CDSet_UserLink.fieldByName(QStringLiteral("_ID")).setInteger(user);
        dm.CDSet_UserLink.fieldByName(QStringLiteral("_Nome")).setString(name);
        dm.CDSet_UserLink.post();
    };
    // User 3 is linked first, yet user 2 is read back as row 1 below, so the link rows don't
    // follow the order of appending.
    link(1, 3, QStringLiteral("USUARIO N°3"));
    link(1, 2, QStringLiteral("USUARIO N°2"));
    link(4, 2, QStringLiteral("USUARIO N°2"));
    dm.CDSet_Uscite.setRecNo(6);

    writeThroughClone(dm.CDSet_Utenti, 2, "_Nome", QStringLiteral("PORTERO"));
    // The rule has to reach links under outputs 1 and 4 and still leave the output cursor on row
    // 6. This check must come before the test itself moves that cursor.
    EXPECT_EQ(dm.CDSet_Uscite.recNo(), 6);
    dm.CDSet_Uscite.setRecNo(1);
    EXPECT_EQ(text(dm.CDSet_UserLink, 1, "_Nome"), QStringLiteral("PORTERO"));
    EXPECT_EQ(text(dm.CDSet_UserLink, 2, "_Nome"), QStringLiteral("USUARIO N°3"));
    dm.CDSet_Uscite.setRecNo(4);
    EXPECT_EQ(text(dm.CDSet_UserLink, 1, "_Nome"), QStringLiteral("PORTERO"));
}

TEST_F(Rules, UserNameReachesTheZonesLinkedToTheUser)
{
    // The user's number and the name copy are written in one edit, so the zone is posted with
    // both. The rule finds zones by the number and rewrites the copy.
    const auto linkZone = [this](int zone, int user, const QString &name) {
        dm.CDSet_Ingressi.setRecNo(zone);
        dm.CDSet_Ingressi.edit();
        dm.CDSet_Ingressi.fieldByName(QStringLiteral("_LinkUserID")).setInteger(user);
        dm.CDSet_Ingressi.fieldByName(QStringLiteral("_LinkUser")).setString(name);
        dm.CDSet_Ingressi.post();
    };
    linkZone(2, 5, QStringLiteral("USUARIO N°5"));
    linkZone(7, 5, QStringLiteral("USUARIO N°5"));
    linkZone(9, 6, QStringLiteral("USUARIO N°6"));
    dm.CDSet_Ingressi.setRecNo(4);

    writeThroughClone(dm.CDSet_Utenti, 5, "_Nome", QStringLiteral("PORTERO"));
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 4) << "the zones keep their current row";
    EXPECT_EQ(text(dm.CDSet_Ingressi, 2, "_LinkUser"), QStringLiteral("PORTERO"));
    EXPECT_EQ(text(dm.CDSet_Ingressi, 7, "_LinkUser"), QStringLiteral("PORTERO"));
    // Zone 9 is linked to user 6 and shows that the rename stays with the zones of user 5.
    EXPECT_EQ(text(dm.CDSet_Ingressi, 9, "_LinkUser"), QStringLiteral("USUARIO N°6"));
}

TEST_F(Rules, RulesFollowTheCurrentInstallation)
{
    // The added installation becomes the current one, so the rename and its event land there.
    // Going back to the first shows its zone 3 event still in the starting form.
    dm.AddDataSet(PanelModelLT560);
    write(dm.CDSet_Ingressi, 3, "_Nome", QStringLiteral("SEGUNDA"));
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 31, "_Nome"), QStringLiteral("SEGUNDA - - - -"));
    dm.CDSet_Tarnovelle.first();
    EXPECT_EQ(text(dm.CDSet_ContactID_Eventi, 31, "_Nome"), QStringLiteral("3 (-,-,-,-)"));
}

} // namespace
