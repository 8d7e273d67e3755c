// The output sections' layouts: exact bytes of a write from a seeded installation and the field
// values after a read of a hand-made image, for the LT560 and for a model without output functions.
#include "emulator/hexbytes.h"
#include "link/sections/outputs.h"
#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lnk::outputs;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

using Values = std::vector<std::pair<const char *, QVariant>>;
using Links = std::vector<std::pair<int, QString>>;

// An installation of the given model with three users, three messages and four zones; output 1
// calls phones 1 and 3 as a "Pilot" with automatic reset, output 2 is a "Multifunction".
class OutputSections : public ::testing::Test
{
  protected:
    void SetUp() override { Seed(PanelModelLT560); }

    void Seed(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);

        Trim(dm.CDSet_Utenti, 3);
        Trim(dm.CDSet_Messaggi, 3);
        Trim(dm.CDSet_Ingressi, 4);
        const char *users[] = {"ANA", "BRUNO", "CARLA"};
        for (int u = 1; u <= 3; ++u)
            SetRow(dm.CDSet_Utenti, u, {{"_Nome", QString::fromLatin1(users[u - 1])}});
        const char *words[] = {"PUERTA", "VENTANA", "COCINA"};
        for (int m = 1; m <= 3; ++m)
            SetRow(dm.CDSet_Messaggi, m, {{"_Messaggio", QString::fromLatin1(words[m - 1])}});
        SetRow(dm.CDSet_Ingressi, 1,
               {{"_Nome", "ENTRADA"}, {"_Msg1", "PUERTA"}, {"_Msg2", ""}, {"_Msg3", ""}, {"_Msg4", ""}});
        SetRow(dm.CDSet_Ingressi, 2,
               {{"_Nome", "SALON"}, {"_Msg1", "A"}, {"_Msg2", "B"}, {"_Msg3", "C"}, {"_Msg4", "D"}});

        SetRow(dm.CDSet_Uscite, 1,
               {{"_FunzioneUscita", "Pilot"},
                {"_AutoReset", true},
                {"_PulseDuration", "01:02:05"},
                {"_Polarita", "INVERTIDO"},
                {"_PulseDelay", "00:00:10"},
                {"_CondFunzionamento", "Siempre"},
                {"_AssociaTel1", true},
                {"_AssociaTel3", true}});
        SetRow(dm.CDSet_Uscite, 2,
               {{"_FunzioneUscita", "multifunction"}, // letter case ignored
                {"_PulseDuration", "17:59:59"},
                {"_Polarita", "invertido"},
                {"_PulseDelay", "00:01:00"},
                {"_CondFunzionamento", QString::fromUtf8("Partición. 2")},
                {"_AssociaTel8", true}});
        SetRow(dm.CDSet_Uscite, 3,
               {{"_FunzioneUscita", "texto raro"}, {"_Polarita", "raro"}, {"_CondFunzionamento", "raro"}});
        SetRow(dm.CDSet_Uscite, dm.CDSet_Uscite.recordCount(), {{"_AutoReset", true}});
        dm.CDSet_Uscite.first();
    }

    static void Trim(ds::Dataset &d, int n)
    {
        while (d.recordCount() > n) {
            d.last();
            d.remove();
        }
    }

    static void SetRow(ds::Dataset &d, int recNo, const Values &values)
    {
        d.setRecNo(recNo);
        d.edit();
        for (const auto &[name, value] : values)
            d.fieldByName(QString::fromLatin1(name)).setValue(value);
        d.post();
    }

    // Output rows beyond the model's capacity (the insert cap refuses them in the windows).
    void AppendOutputs(int count)
    {
        ds::Dataset &o = dm.CDSet_Uscite;
        const auto cap = std::exchange(o.beforeInsert, nullptr);
        for (int i = 0; i < count; ++i) {
            const int id = o.recordCount() + 1;
            o.append();
            o.fieldByName("_ID").setInteger(id);
            o.fieldByName("_AutoReset").setBoolean(true);
            o.fieldByName("_PulseDuration").setString("00:00:07");
            o.fieldByName("_AssociaTel1").setBoolean(true);
            o.post();
        }
        o.beforeInsert = cap;
    }

    // The link rows of record `recNo` of `owners`: replaced by `ids` (names "L" + id), or read back.
    static void SetLinks(ds::Dataset &owners, ds::Dataset &links, int recNo, const std::vector<int> &ids)
    {
        owners.setRecNo(recNo);
        while (!links.isEmpty()) {
            links.first();
            links.remove();
        }
        for (int id : ids) {
            links.append();
            links.fieldByName("_ID").setInteger(id);
            links.fieldByName("_Nome").setString(QStringLiteral("L%1").arg(id));
            links.post();
        }
    }
    static Links LinksOf(ds::Dataset &owners, ds::Dataset &links, int recNo)
    {
        owners.setRecNo(recNo);
        Links out;
        for (links.first(); !links.eof(); links.next())
            out.emplace_back(links.fieldByName("_ID").asInteger(), links.fieldByName("_Nome").asString());
        return out;
    }

    QVariant Output(int k, const char *field)
    {
        dm.CDSet_Uscite.setRecNo(k);
        return dm.CDSet_Uscite.fieldByName(QString::fromLatin1(field)).value();
    }
    QString OutputText(int k, const char *field) { return Output(k, field).toString(); }

    std::string Write(int step, int part = 0) { return HexText(EncodeOutputPart(dm, step, part)); }

    // Bytes of a section image: `count` times `byte` (a helper for the long runs of fills).
    static std::string Run(int count, const char *byte)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string(out.empty() ? "" : " ") + byte;
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
};

// Model 3: 17 outputs, no output functions on the wire.
class OutputSectionsOtherModel : public OutputSections
{
  protected:
    void SetUp() override { Seed(3); }
};

} // namespace

// ---- Writes of sections 13 to 16 -------------------------------------------------------------------

TEST_F(OutputSections, WriteFunctionsTimesAndPhonesLt560)
{
    ASSERT_EQ(dm.CDSet_Uscite.recordCount(), 14);
    // Section 13: Pilot 'P', Multifunction 'W', a text in no list and the new outputs' "disabled" '-';
    // outputs 15..17 do not exist and keep the fills '-' and '0'. Auto reset of outputs 1 and 14.
    EXPECT_EQ(Write(13), "50 57 " + Run(15, "2D") + " 31 " + Run(12, "30") + " 31 30 30 30");
    // Section 14: 3725 s and 64799 s low byte first; polarity '1' for "INVERTIDO" (case ignored),
    // '0' for a text in no list.
    EXPECT_EQ(Write(14), "8D 0E 1F FD " + Run(30, "00") + " 31 31 " + Run(15, "30"));
    // Section 15: 10 s and 60 s; "Siempre" 'X', "Partición. 2" '2', a text in no list and the new
    // outputs' first condition 'D', the absent outputs' fill 'X'.
    EXPECT_EQ(Write(15), "0A 00 3C 00 " + Run(30, "00") + " 58 32 " + Run(12, "44") + " 58 58 58");
    // Section 16: phones 1 and 3 of output 1, phone 8 of output 2.
    EXPECT_EQ(Write(16), "05 80 " + Run(15, "00"));
    for (int step : {13, 14, 15, 16})
        EXPECT_EQ(EncodeOutputPart(dm, step, 0).size(), std::size_t(FindOutputSection(step)->partLength))
            << step;
}

TEST_F(OutputSectionsOtherModel, WriteCarriesNoFunctionsForOtherModels)
{
    ASSERT_EQ(dm.GetSystemType(), 3);
    ASSERT_EQ(dm.CDSet_Uscite.recordCount(), 17);
    // Every function is '-'; the automatic reset still travels, for all 17 outputs.
    EXPECT_EQ(Write(13), Run(17, "2D") + " 31 " + Run(15, "30") + " 31");
    EXPECT_EQ(Write(15), "0A 00 3C 00 " + Run(30, "00") + " 58 32 " + Run(15, "44"));
}

TEST_F(OutputSections, PhoneLinksArePlacedById)
{
    // Outputs 3 and 4 renumbered 0 and 25 have no place: their bits go nowhere.
    SetRow(dm.CDSet_Uscite, 3, {{"_ID", 0}, {"_AssociaTel2", true}}); // now the first row
    SetRow(dm.CDSet_Uscite, 4, {{"_ID", 25}, {"_AssociaTel4", true}});
    // Output 2 (now the third row) renumbered 17: its bits go to the last place.
    SetRow(dm.CDSet_Uscite, 3, {{"_ID", 17}});
    EXPECT_EQ(Write(16), "05 " + Run(15, "00") + " 80");
}

TEST_F(OutputSections, PulseTimesCountShortPiecesAsZeroAndFailOnANonNumber)
{
    // A row added by a grid holds no pulse texts at all: both times go out as 0.
    Trim(dm.CDSet_Uscite, 13);
    dm.CDSet_Uscite.append();
    dm.CDSet_Uscite.fieldByName("_ID").setInteger(14);
    dm.CDSet_Uscite.post();
    dm.CDSet_Uscite.last();
    ASSERT_TRUE(dm.CDSet_Uscite.fieldByName("_PulseDuration").isNull());
    EXPECT_EQ(Write(14), "8D 0E 1F FD " + Run(30, "00") + " 31 31 " + Run(15, "30"));
    EXPECT_EQ(Write(15).substr(0, 12), "0A 00 3C 00 ");

    // Texts that the pulse rule would rewrite, stored as they are (as from another source).
    ds::Field &duration = dm.CDSet_Uscite.fieldByName("_PulseDuration");
    duration.setOnChange(nullptr);
    ds::Field &delay = dm.CDSet_Uscite.fieldByName("_PulseDelay");
    delay.setOnChange(nullptr);
    struct Case
    {
        const char *text;
        const char *bytes; // low byte first; "" when the write fails
    };
    const Case cases[] = {
        {"1:2:3", ""},         // "1:" is a two-character piece that is no number
        {"", "00 00"},         // empty
        {"01:0", "10 0E"},     // 3600: minutes "0" short, seconds missing
        {"19:00:00", "30 0B"}, // 68400 s taken to 16 bits: 2864
        {" 1:02:03", "8B 0E"}, // a leading blank is skipped: 3723
        {"aa:00:00", ""},      // a two-character piece that is no number
        {"01:0x:00", ""},
    };
    for (const Case &c : cases) {
        SetRow(dm.CDSet_Uscite, 14, {{"_PulseDuration", c.text}, {"_PulseDelay", c.text}});
        for (int step : {14, 15}) {
            if (*c.bytes == '\0') {
                EXPECT_ANY_THROW(EncodeOutputPart(dm, step, 0)) << step << " '" << c.text << "'";
            } else {
                const std::vector<uint8_t> out = EncodeOutputPart(dm, step, 0);
                EXPECT_EQ(HexText(std::span(out).subspan(26, 2)), c.bytes) << step << " '" << c.text << "'";
            }
        }
    }
    duration.setOnChange([this](ds::Field &f) { dm.CDSet_Uscite_PulseChange(f); });
    delay.setOnChange([this](ds::Field &f) { dm.CDSet_Uscite_PulseChange(f); });
}

TEST_F(OutputSections, OutputsBeyondSeventeenHaveNoPlace)
{
    AppendOutputs(4); // rows 15..18; row 18 would write over output 1's automatic reset and polarity
    ASSERT_EQ(dm.CDSet_Uscite.recordCount(), 18);
    EXPECT_EQ(Write(13), "50 57 " + Run(15, "2D") + " 31 " + Run(12, "30") + " 31 31 31 31");
    EXPECT_EQ(Write(14), "8D 0E 1F FD " + Run(24, "00") + " 07 00 07 00 07 00 31 31 " + Run(15, "30"));
    EXPECT_EQ(Write(16), "05 80 " + Run(12, "00") + " 01 01 01");

    // A read gives row 18 nothing.
    DecodeOutputPart(dm, 13, 0, Image("", 34, 0x30));
    DecodeOutputPart(dm, 14, 0, Image("", 51, 0x30));
    EXPECT_FALSE(Output(17, "_AutoReset").toBool());
    EXPECT_TRUE(Output(18, "_AutoReset").toBool());
    EXPECT_EQ(OutputText(18, "_PulseDuration"), "00:00:07");
}

// ---- Reads of sections 13 to 16 --------------------------------------------------------------------

TEST_F(OutputSections, ReadFunctionsTimesAndPhones)
{
    // Section 13: 'U', a letter in no list (kept), '-'; auto reset only for '1'.
    DecodeOutputPart(dm, 13, 0, Image("55 4B 2D " + Run(14, "49") + " 30 31 01", 34, 0x31));
    EXPECT_EQ(OutputText(1, "_FunzioneUscita"), "Codigo de usuario");
    EXPECT_EQ(OutputText(2, "_FunzioneUscita"), "multifunction");
    EXPECT_EQ(OutputText(3, "_FunzioneUscita"), "Salida deshabilitada");
    EXPECT_EQ(OutputText(14, "_FunzioneUscita"), "Zona");
    EXPECT_EQ(Output(1, "_AutoReset").toBool(), false);
    EXPECT_EQ(Output(2, "_AutoReset").toBool(), true);
    EXPECT_EQ(Output(3, "_AutoReset").toBool(), false);
    EXPECT_EQ(Output(4, "_AutoReset").toBool(), true);
    // The function's rule follows the read: phone links only for Pilot and Multifunction.
    EXPECT_FALSE(Output(14, "_EnableAssociaTelx").toBool());

    // Section 14: 3725 s, 65535 s (18:12:15, which the pulse rule takes back to 17 hours), 0;
    // polarity '1', a byte in no list, '0'.
    DecodeOutputPart(dm, 14, 0, Image("8D 0E FF FF 00 00", 34, 0x00 /* times */));
    EXPECT_EQ(OutputText(1, "_PulseDuration"), "01:02:05");
    EXPECT_EQ(OutputText(2, "_PulseDuration"), "17:12:15");
    EXPECT_EQ(OutputText(3, "_PulseDuration"), "00:00:00");
    std::vector<uint8_t> image = Image("8D 0E FF FF", 34, 0x00);
    const std::vector<uint8_t> polarity = Image("31 5A 30 31", 17, 0x31);
    image.insert(image.end(), polarity.begin(), polarity.end());
    DecodeOutputPart(dm, 14, 0, image);
    EXPECT_EQ(OutputText(1, "_Polarita"), "INVERTIDO");
    EXPECT_EQ(OutputText(2, "_Polarita"), "NORMAL");
    EXPECT_EQ(OutputText(3, "_Polarita"), "NORMAL");
    EXPECT_EQ(OutputText(4, "_Polarita"), "INVERTIDO");

    // Section 15: a condition letter in no list keeps the field.
    image = Image("3C 00 10 0E", 34, 0x00);
    const std::vector<uint8_t> conditions = Image("54 4B 41 00", 17, 0x32);
    image.insert(image.end(), conditions.begin(), conditions.end());
    DecodeOutputPart(dm, 15, 0, image);
    EXPECT_EQ(OutputText(1, "_PulseDelay"), "00:01:00");
    EXPECT_EQ(OutputText(2, "_PulseDelay"), "01:00:00");
    EXPECT_EQ(OutputText(1, "_CondFunzionamento"), "Armado Total");
    EXPECT_EQ(OutputText(2, "_CondFunzionamento"), QString::fromUtf8("Partición. 2"));
    EXPECT_EQ(OutputText(3, "_CondFunzionamento"), QString::fromUtf8("Al menos una partición"));
    EXPECT_EQ(OutputText(4, "_CondFunzionamento"), "Solo cuando el sistem este desarmado");
    EXPECT_EQ(OutputText(5, "_CondFunzionamento"), QString::fromUtf8("Partición. 2"));

    // Section 16 by _ID: output 2 renumbered 17 takes the last byte.
    SetRow(dm.CDSet_Uscite, 2, {{"_ID", 17}});
    DecodeOutputPart(dm, 16, 0, Hex("81 02 FF " + Run(13, "00") + " 40"));
    EXPECT_EQ(Output(1, "_AssociaTel1").toBool(), true);
    EXPECT_EQ(Output(1, "_AssociaTel3").toBool(), false);
    EXPECT_EQ(Output(1, "_AssociaTel8").toBool(), true);
    EXPECT_EQ(Output(2, "_AssociaTel2").toBool(), true);  // the third row, _ID 3: byte 2
    EXPECT_EQ(Output(14, "_AssociaTel7").toBool(), true); // _ID 17: byte 16
    EXPECT_EQ(Output(14, "_AssociaTel8").toBool(), false);
}

TEST_F(OutputSections, ReadTimesWithTheLocaleSeparator)
{
    const QString time = GetTimeSeparator();
    const QString date = GetDateSeparator();
    OverrideLocaleSeparators(QStringLiteral("."), date);
    DecodeOutputPart(dm, 14, 0, Image("8D 0E", 51, 0x30));
    DecodeOutputPart(dm, 15, 0, Image("00 00 3B 00", 51, 0x30));
    const QString duration = OutputText(1, "_PulseDuration");
    const QString delay = OutputText(2, "_PulseDelay");
    OverrideLocaleSeparators(time, date);
    EXPECT_EQ(duration, "01.02.05");
    EXPECT_EQ(delay, "00.00.59");
}

TEST_F(OutputSectionsOtherModel, ReadLeavesTheFunctionForOtherModels)
{
    DecodeOutputPart(dm, 13, 0, Image("55 55 55", 34, 0x31));
    EXPECT_EQ(OutputText(1, "_FunzioneUscita"), "Pilot");
    EXPECT_EQ(OutputText(2, "_FunzioneUscita"), "multifunction");
    EXPECT_EQ(OutputText(3, "_FunzioneUscita"), "texto raro");
    for (int k = 1; k <= 17; ++k)
        EXPECT_TRUE(Output(k, "_AutoReset").toBool()) << k;
}

TEST_F(OutputSections, ReadOfAShortReplyLeavesTheOutputsBeyondIt)
{
    DecodeOutputPart(dm, 13, 0, Hex("55 2D"));
    EXPECT_EQ(OutputText(1, "_FunzioneUscita"), "Codigo de usuario");
    EXPECT_EQ(OutputText(3, "_FunzioneUscita"), "texto raro");
    EXPECT_TRUE(Output(1, "_AutoReset").toBool());
    DecodeOutputPart(dm, 14, 0, Hex("00 00 07"));
    EXPECT_EQ(OutputText(1, "_PulseDuration"), "00:00:00");
    EXPECT_EQ(OutputText(2, "_PulseDuration"), "17:59:59");
}

// ---- Sections 17, 18 and 19 ------------------------------------------------------------------------

TEST_F(OutputSections, WriteMessageNumbersHighByteFirstByIdRange)
{
    SetRow(dm.CDSet_Uscite, 1, {{"_IMsg1", 1}, {"_IMsg2", 2}, {"_IMsg3", 0x0102}, {"_IMsg4", 186}});
    SetRow(dm.CDSet_Uscite, 9, {{"_IMsg1", 7}});
    SetRow(dm.CDSet_Uscite, 14, {{"_ID", 20}, {"_IMsg4", 0xABCD}}); // the first slot of part 2
    EXPECT_EQ(Write(17, 0), HexText(Image("00 01 00 02 01 02 00 BA", 64, 0x00)));
    EXPECT_EQ(Write(17, 1), HexText(Image("00 07", 64, 0x00)));
    EXPECT_EQ(Write(17, 2), HexText(Image("00 00 00 00 00 00 AB CD", 64, 0x00)));
    EXPECT_TRUE(EncodeOutputPart(dm, 17, 3).empty());
}

TEST_F(OutputSections, WriteLinkSlotsSkipWhatHasNoPlace)
{
    ds::Dataset &o = dm.CDSet_Uscite;
    SetLinks(o, dm.CDSet_UserLink, 1, {1, 3});
    SetLinks(o, dm.CDSet_UserLink, 2, {9, 64, 65, 0}); // users 65 and 0 have no bit
    SetLinks(o, dm.CDSet_UserLink, 10, {2});
    SetLinks(o, dm.CDSet_UserLink, 12, {5});
    // A second output with _ID 10 and the outputs of _ID 0 and 25 have no slot.
    SetRow(o, 11, {{"_ID", 10}});
    SetRow(o, 12, {{"_ID", 25}});
    SetRow(o, 13, {{"_ID", 0}});
    SetLinks(o, dm.CDSet_UserLink, 1, {4}); // _ID 0 is now the first row
    SetRow(o, 1, {{"_IMsg1", 0x55}});
    EXPECT_EQ(Write(18, 0), HexText(Image("05 00 00 00 00 00 00 00 "
                                          "00 01 00 00 00 00 00 80",
                                          64, 0x00)));
    EXPECT_EQ(Write(18, 1), HexText(Image("00 00 00 00 00 00 00 00 02", 64, 0x00)));
    EXPECT_EQ(Write(18, 2), HexText(Image("", 64, 0x00)));
    EXPECT_EQ(Write(17, 0).substr(0, 5), "00 00");
}

TEST_F(OutputSections, NineOutputsOfOneRangeFillItsEightSlots)
{
    ds::Dataset &o = dm.CDSet_Uscite;
    std::vector<ds::RecordId> rows;
    for (int k = 1; k <= 9; ++k) {
        o.setRecNo(k);
        rows.push_back(o.bookmark());
    }
    for (int k = 1; k <= 9; ++k) {
        o.gotoBookmark(rows[std::size_t(k - 1)]);
        o.edit();
        o.fieldByName("_ID").setInteger(1);
        o.fieldByName("_IMsg1").setInteger(k);
        o.post();
    }
    std::string want;
    for (int k = 1; k <= 8; ++k)
        want += (k > 1 ? " " : "") +
                HexText(Image(QStringLiteral("00 %1").arg(k, 2, 10, QLatin1Char('0')).toStdString(), 8, 0));
    EXPECT_EQ(Write(17, 0), want);
}

TEST_F(OutputSections, WritePartitionZonesBySlotOrder)
{
    ds::Dataset &p = dm.CDSet_Parziali;
    ASSERT_EQ(p.recordCount(), 4);
    SetLinks(p, dm.CDSet_Zone, 1, {1, 2, 64});
    SetLinks(p, dm.CDSet_Zone, 2, {});
    SetLinks(p, dm.CDSet_Zone, 3, {8, 9, 0, 65});
    SetLinks(p, dm.CDSet_Zone, 4, {3});
    SetRow(p, 4, {{"_ID", 9}}); // beyond the 8 slots
    EXPECT_EQ(Write(19), HexText(Image("03 00 00 00 00 00 00 80 "
                                       "00 00 00 00 00 00 00 00 "
                                       "80 01",
                                       64, 0x00)));
}

TEST_F(OutputSections, ReadMessageNumbersAfterTheLastPart)
{
    SetRow(dm.CDSet_Uscite, 1, {{"_Msg3", "VIEJO"}, {"_Msg4", "OTRO"}});
    dm.CDSet_Messaggi.setRecNo(2);
    std::vector<uint8_t> image(192, 0x00);
    const std::vector<uint8_t> first = Hex("00 00 00 02 00 03 01 02 00 01");
    std::copy(first.begin(), first.end(), image.begin());
    image[13 * 8 + 1] = 0x02; // output 14

    DecodeOutputPart(dm, 17, 1, image); // only stored: nothing decoded before the last part
    EXPECT_EQ(Output(1, "_IMsg2").toInt(), 0);
    DecodeOutputPart(dm, 17, 2, image);
    // 0 is the first message; 3 (= the number of messages) and 258 set the number, keep the word.
    EXPECT_EQ(Output(1, "_IMsg1").toInt(), 0);
    EXPECT_EQ(OutputText(1, "_Msg1"), "PUERTA");
    EXPECT_EQ(Output(1, "_IMsg2").toInt(), 2);
    EXPECT_EQ(OutputText(1, "_Msg2"), "COCINA");
    EXPECT_EQ(Output(1, "_IMsg3").toInt(), 3);
    EXPECT_EQ(OutputText(1, "_Msg3"), "VIEJO");
    EXPECT_EQ(Output(1, "_IMsg4").toInt(), 258);
    EXPECT_EQ(OutputText(1, "_Msg4"), "OTRO");
    EXPECT_EQ(Output(2, "_IMsg1").toInt(), 1);
    EXPECT_EQ(OutputText(2, "_Msg1"), "VENTANA");
    EXPECT_EQ(OutputText(14, "_Msg1"), "COCINA");
    EXPECT_EQ(dm.CDSet_Messaggi.recNo(), 2); // the message list did not move
}

TEST_F(OutputSections, ReadUserLinksRebuildsEveryOutput)
{
    ds::Dataset &o = dm.CDSet_Uscite;
    SetLinks(o, dm.CDSet_UserLink, 2, {1});
    SetLinks(o, dm.CDSet_UserLink, 5, {2, 3});
    SetLinks(o, dm.CDSet_UserLink, 13, {1});
    SetRow(o, 13, {{"_ID", 25}});             // no slot: ends with no links
    SetRow(dm.CDSet_Utenti, 3, {{"_ID", 7}}); // a link names the user's _ID

    std::vector<uint8_t> image(192, 0x00);
    image[0] = 0x05;         // output 1: users 1 and 3
    image[2 * 8] = 0x0A;     // output 3: user 2, and user 4, which does not exist
    image[8 * 8 + 7] = 0x80; // output 9: user 64, no such row
    image[11 * 8] = 0x01;    // output 12
    image[23 * 8] = 0xFF;    // output 24: no such output
    DecodeOutputPart(dm, 18, 0, image);
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 2), (Links{{1, "L1"}})); // nothing before the last part
    DecodeOutputPart(dm, 18, 2, image);
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 1), (Links{{1, "ANA"}, {7, "CARLA"}}));
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 3), (Links{{2, "BRUNO"}}));
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 12), (Links{{1, "ANA"}}));
    for (int k : {2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14})
        EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, k), Links{}) << k;
}

TEST_F(OutputSections, ReadPartitionZonesWithTheirWords)
{
    ds::Dataset &p = dm.CDSet_Parziali;
    ASSERT_EQ(p.recordCount(), 4);
    SetLinks(p, dm.CDSet_Zone, 2, {4});
    SetLinks(p, dm.CDSet_Zone, 4, {4});
    SetRow(p, 4, {{"_ID", 0}}); // now the first row, with no slot
    // The longest name and words make 154 characters: the link keeps the 128 its field holds.
    const QString word(30, u'M');
    SetRow(
        dm.CDSet_Ingressi, 3,
        {{"_Nome", QString(30, u'N')}, {"_Msg1", word}, {"_Msg2", word}, {"_Msg3", word}, {"_Msg4", word}});
    // partition _ID 1: zones 1 and 2; _ID 3: zone 3 and zone 5 (no such row)
    DecodeOutputPart(dm, 19, 0,
                     Image("03 00 00 00 00 00 00 00 "
                           "00 00 00 00 00 00 00 00 "
                           "14 00 00 00 00 00 00 00",
                           64, 0x00));
    const QString third = QString(30, u'N') + " " + QStringList(4, word).join(u' ');
    ASSERT_EQ(third.size(), 154);
    EXPECT_EQ(LinksOf(p, dm.CDSet_Zone, 2), (Links{{1, "ENTRADA PUERTA   "}, {2, "SALON A B C D"}}));
    EXPECT_EQ(LinksOf(p, dm.CDSet_Zone, 4), (Links{{3, third.left(128)}}));
    for (int k : {1, 3})
        EXPECT_EQ(LinksOf(p, dm.CDSet_Zone, k), Links{}) << k;
}

TEST_F(OutputSections, SectionTable)
{
    struct Row
    {
        int step;
        int parts;
        int length;
        bool gathered;
    };
    const Row rows[] = {{13, 1, 34, false}, {14, 1, 51, false}, {15, 1, 51, false}, {16, 1, 17, false},
                        {17, 3, 64, true},  {18, 3, 64, true},  {19, 1, 64, false}};
    ASSERT_EQ(OutputSectionTable().size(), std::size(rows));
    for (const Row &r : rows) {
        const OutputSection *s = FindOutputSection(r.step);
        ASSERT_NE(s, nullptr) << r.step;
        EXPECT_EQ(s->parts, r.parts) << r.step;
        EXPECT_EQ(s->partLength, r.length) << r.step;
        EXPECT_EQ(s->gathered, r.gathered) << r.step;
    }
    EXPECT_EQ(FindOutputSection(12), nullptr);
    EXPECT_EQ(FindOutputSection(20), nullptr);
    EXPECT_TRUE(EncodeOutputPart(dm, 13, 1).empty());
    EXPECT_TRUE(EncodeOutputPart(dm, 12, 0).empty());
}
