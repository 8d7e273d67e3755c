// The zone sections' layouts: exact bytes of a write from a small seeded installation, and the
// field values after a read of a hand-made image.
#include "emulator/hexbytes.h"
#include "link/sections/zones.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace lnk::zones;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

using FieldValues = std::map<QString, QVariant>;

// A four-zone installation, with three users, three messages and three adaptation rows.
class ZoneSections : public ::testing::Test
{
  protected:
    void SetUp() override { Seed(PanelModelLT560); }

    void Seed(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);

        // Keep four zones, three users and three messages; three adaptation rows.
        Trim(dm.CDSet_Ingressi, 4);
        Trim(dm.CDSet_Utenti, 3);
        Trim(dm.CDSet_Messaggi, 3);
        Trim(dm.CDSet_Adattamento, 0);
        const char *users[] = {"ANA", "BRUNO", "CARLA"};
        for (int u = 1; u <= 3; ++u)
            SetRow(dm.CDSet_Utenti, u, {{"_Nome", QString::fromLatin1(users[u - 1])}});
        const char *words[] = {"PUERTA", "VENTANA", "COCINA"};
        for (int m = 1; m <= 3; ++m)
            SetRow(dm.CDSet_Messaggi, m, {{"_Messaggio", QString::fromLatin1(words[m - 1])}});
        const int adaptation[] = {1279, -15, 25};
        for (int w = 1; w <= 3; ++w) {
            dm.CDSet_Adattamento.append();
            dm.CDSet_Adattamento.fieldByName("_ID").setInteger(w);
            dm.CDSet_Adattamento.fieldByName("_Adattamento").setInteger(adaptation[w - 1]);
            dm.CDSet_Adattamento.post();
        }

        for (int z = 1; z <= 4; ++z)
            ClearZone(z);
        SetRow(dm.CDSet_Ingressi, 1,
               {{"_Nome", "ENTRADA"},
                {"_TipoIngresso", "Switch Alarm"},
                {"_FuncIngresso", "Robo"},
                {"_Pz1", true},
                {"_Pz3", true},
                {"_LinkUserID", 2},
                {"_LinkUser", "BRUNO"},
                {"_TipoChiamataTel1", "SMS"},
                {"_TipoChiamataTel2", "Call"},
                {"_TipoChiamataTel3", "Call + SMS"},
                {"_TipoChiamataTel4", "No configurdo"},
                {"_IMsg1", 1},
                {"_IMsg2", 2},
                {"_IMsg3", 258},
                {"_IMsg4", 0},
                {"_AttSirIngresso", "Interna"},
                {"_TimeInIngresso", 30},
                {"_CicliEsclusione", 3},
                {"_BloccoEx", true},
                {"_BuzzTast", true},
                {"_TipoNc", "N.O."},
                {"_Reinclusion", true},
                {"_ImpulsiIngresso", 2}});
        SetRow(dm.CDSet_Ingressi, 2,
               {{"_TipoIngresso", "3Resistencias-2.2K-1K-4.7K"},
                {"_FuncIngresso", "Falla"},
                {"_Pz1", true},
                {"_Pz2", true},
                {"_Pz3", true},
                {"_Pz4", true},
                {"_Pz5", true},
                {"_Pz6", true},
                {"_Pz7", true},
                {"_Pz8", true},
                {"_LinkUserID", 0},
                {"_TipoChiamataTel1", "Fax"},
                {"_TipoChiamataTel8", "sms"},
                {"_IMsg1", 186},
                {"_AttSirIngresso", "Todo"},
                {"_TimeInIngresso", 300},
                {"_CicliEsclusione", 255},
                {"_Test", true},
                {"_TipoNc", "N.C."},
                {"_ImpulsiIngresso", 255}});
        SetRow(dm.CDSet_Ingressi, 3,
               {{"_TipoIngresso", "texto raro"},
                {"_FuncIngresso", "otra"},
                {"_AttSirIngresso", "externa"},
                {"_LinkUserID", 300},
                {"_TipoNc", "n.o."}});
        SetRow(dm.CDSet_Ingressi, 4, {{"_AutoEx", true}});
        dm.CDSet_Ingressi.first();
    }

    // Removes the records after the first n.
    static void Trim(ds::Dataset &d, int n)
    {
        while (d.recordCount() > n) {
            d.last();
            d.remove();
        }
    }

    static void SetRow(ds::Dataset &d, int recNo,
                       const std::vector<std::pair<const char *, QVariant>> &values)
    {
        d.setRecNo(recNo);
        d.edit();
        for (const auto &[name, value] : values)
            d.fieldByName(QString::fromLatin1(name)).setValue(value);
        d.post();
    }

    // Every field a zone section reads or writes, back to null.
    void ClearZone(int z)
    {
        ds::Dataset &d = dm.CDSet_Ingressi;
        d.setRecNo(z);
        d.edit();
        for (int i = 0; i < d.fieldCount(); ++i) {
            if (d.fieldDef(i).name != QLatin1String("_ID")) d.field(i).clear();
        }
        d.post();
    }

    std::string Write(int step, int part) { return HexText(EncodeZonePart(dm, step, part)); }

    // The zone links of output record `o`: replaced by `ids` (names "Z" + id), or read back as
    // (_ID, _Nome) pairs.
    void SetLinks(int o, const std::vector<int> &ids)
    {
        dm.CDSet_Uscite.setRecNo(o);
        ds::Dataset &links = dm.CDSet_InLink;
        while (!links.isEmpty()) {
            links.first();
            links.remove();
        }
        for (int id : ids) {
            links.append();
            links.fieldByName("_ID").setInteger(id);
            links.fieldByName("_Nome").setString(QStringLiteral("Z%1").arg(id));
            links.post();
        }
    }
    std::vector<std::pair<int, QString>> LinksOf(int o)
    {
        dm.CDSet_Uscite.setRecNo(o);
        std::vector<std::pair<int, QString>> out;
        ds::Dataset &links = dm.CDSet_InLink;
        for (links.first(); !links.eof(); links.next())
            out.emplace_back(links.fieldByName("_ID").asInteger(), links.fieldByName("_Nome").asString());
        return out;
    }

    // The values of some fields of zone z.
    FieldValues Zone(int z, const QStringList &fields)
    {
        dm.CDSet_Ingressi.setRecNo(z);
        FieldValues out;
        for (const QString &f : fields)
            out[f] = dm.CDSet_Ingressi.fieldByName(f).value();
        return out;
    }

    void ExpectZones(const QStringList &fields, const std::vector<std::vector<QVariant>> &rows)
    {
        for (std::size_t z = 0; z < rows.size(); ++z) {
            const FieldValues got = Zone(int(z) + 1, fields);
            for (int f = 0; f < fields.size(); ++f) {
                const QVariant want = rows[z][std::size_t(f)];
                const QVariant have = got.at(fields[f]);
                if (want.typeId() == QMetaType::Bool)
                    EXPECT_EQ(have.toBool(), want.toBool())
                        << "zone " << z + 1 << " " << fields[f].toStdString();
                else if (want.typeId() == QMetaType::Int)
                    EXPECT_EQ(have.toInt(), want.toInt())
                        << "zone " << z + 1 << " " << fields[f].toStdString();
                else
                    EXPECT_EQ(have.toString(), want.toString())
                        << "zone " << z + 1 << " " << fields[f].toStdString();
            }
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
};

class ZoneSectionsOtherModel : public ZoneSections
{
  protected:
    void SetUp() override { Seed(0); }
};

} // namespace

// ---- Writes ------------------------------------------------------------------------------------

TEST_F(ZoneSections, WriteOneBytePerZoneSections)
{
    struct Case
    {
        int step;
        int part;
        std::string zones;
        uint8_t fill;
    };
    const Case cases[] = {
        // wiring type: position in the type list, 0 for a text in no list; filler '-'
        {3, 0, "02 0F 00 00", 0x2D},
        // function letter, '-' for a text in no list; filler '-'
        {4, 0, "52 46 2D 2D", 0x2D},
        // partitions as bits 0..7; filler 0
        {5, 0, "05 FF 00 00", 0x00},
        // linked user number, low 8 bits
        {5, 1, "02 00 2C 00", 0x00},
        // siren letter, case ignored, '2' for a text in no list; filler '2'
        {9, 0, "49 32 45 32", 0x32},
        // entry time (300 -> 44) and exclusion cycles
        {10, 0, "1E 2C 00 00", 0x00},
        {10, 1, "03 FF 00 00", 0x00},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Write(c.step, c.part), HexText(Image(c.zones, 64, c.fill)))
            << "section " << c.step << " part " << c.part;
}

TEST_F(ZoneSections, WritePulseCountKeepsItsTwoFillers)
{
    // Bytes 0..31 start as 1 and 32..63 as 0; the four zones overwrite their own bytes.
    std::vector<uint8_t> want = Image("02 FF 00 00", 32, 0x01);
    want.resize(64, 0x00);
    EXPECT_EQ(Write(12, 0), HexText(want));
}

TEST_F(ZoneSections, WriteNotificationKindsEightZonesPerPart)
{
    // Zone 1: SMS, Call, Call + SMS, not configured, then four empty texts; zone 2: a text in no
    // list, six empty ones, then "sms" (case ignored); zones 3 and 4 empty; the rest of the part
    // and the seven other parts are filler.
    const std::string zones = "53 56 54 2D 2D 2D 2D 2D "
                              "2D 2D 2D 2D 2D 2D 2D 53 "
                              "2D 2D 2D 2D 2D 2D 2D 2D "
                              "2D 2D 2D 2D 2D 2D 2D 2D";
    EXPECT_EQ(Write(7, 0), HexText(Image(zones, 64, 0x2D)));
    for (int part = 1; part < 8; ++part)
        EXPECT_EQ(Write(7, part), HexText(Image("", 64, 0x2D))) << part;
}

TEST_F(ZoneSections, WriteMessageNumbersHighByteFirst)
{
    const std::string zones = "00 01 00 02 01 02 00 00 "
                              "00 BA 00 00 00 00 00 00";
    EXPECT_EQ(Write(8, 0), HexText(Image(zones, 64, 0x00)));
    EXPECT_EQ(Write(8, 7), HexText(Image("", 64, 0x00)));
}

TEST_F(ZoneSections, WriteMessagesTakesTheZonesOfThePartsIdRange)
{
    // Zone 4 renumbered 9 belongs to part 1, at the start of its slots; part 0 keeps zones 1..3.
    SetRow(dm.CDSet_Ingressi, 4, {{"_ID", 9}, {"_IMsg1", 0x0A0B}, {"_IMsg4", 7}});
    EXPECT_EQ(Write(8, 1), HexText(Image("0A 0B 00 00 00 00 00 07", 64, 0x00)));
    EXPECT_EQ(Write(8, 0), HexText(Image("00 01 00 02 01 02 00 00 00 BA", 64, 0x00)));
}

TEST_F(ZoneSections, WriteZonesLinkedToOutputsEightOutputsPerPart)
{
    ASSERT_EQ(dm.CDSet_Uscite.recordCount(), 14);
    SetLinks(1, {1, 3});
    SetLinks(2, {9, 64, 65, 0}); // zones 65 and 0 have no bit
    SetLinks(9, {2});
    SetLinks(14, {4, 33});
    // Output 14 renumbered 20 takes the first slot of part 2; part 1 keeps outputs 9..13.
    SetRow(dm.CDSet_Uscite, 14, {{"_ID", 20}});

    EXPECT_EQ(Write(6, 0), HexText(Image("05 00 00 00 00 00 00 00 "
                                         "00 01 00 00 00 00 00 80",
                                         64, 0x00)));
    EXPECT_EQ(Write(6, 1), HexText(Image("02", 64, 0x00)));
    EXPECT_EQ(Write(6, 2), HexText(Image("08 00 00 00 01", 64, 0x00)));
}

TEST_F(ZoneSections, ReadZonesLinkedToOutputsAfterTheLastPart)
{
    SetRow(dm.CDSet_Ingressi, 3, {{"_Nome", "PASILLO"}});
    SetRow(dm.CDSet_Ingressi, 4, {{"_ID", 9}, {"_Nome", "GARAJE"}});
    SetLinks(1, {4});
    SetLinks(2, {1, 2});
    SetLinks(13, {3});
    SetRow(dm.CDSet_Uscite, 13, {{"_ID", 30}}); // beyond the 24 slots: ends with no links

    std::vector<uint8_t> image(192, 0x00);
    image[0] = 0x05;         // output 1: zones 1 and 3
    image[16] = 0x11;        // output 3: zone 1, and zone 5, which this installation does not have
    image[8 * 8] = 0x08;     // output 9: the fourth zone row, renumbered 9
    image[8 * 8 + 7] = 0x80; // and zone 64: no such row
    image[23 * 8] = 0xFF;    // output 24: no such output
    // output 2: all zero, its links go

    DecodeZonePart(dm, 6, 1, image); // only stores: nothing decoded before the last part
    EXPECT_EQ(LinksOf(2).size(), 2u);

    DecodeZonePart(dm, 6, 2, image);
    using Links = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(LinksOf(1), (Links{{1, "ENTRADA"}, {3, "PASILLO"}}));
    EXPECT_EQ(LinksOf(2), Links{});
    EXPECT_EQ(LinksOf(3), (Links{{1, "ENTRADA"}}));
    EXPECT_EQ(LinksOf(9), (Links{{9, "GARAJE"}}));
    EXPECT_EQ(LinksOf(13), Links{});
    for (int o : {4, 5, 6, 7, 8, 10, 11, 12, 14})
        EXPECT_EQ(LinksOf(o), Links{}) << o;
}

TEST_F(ZoneSections, WriteOptionBitsAndAdaptationLt560)
{
    const std::string want = "01 00 00 00 00 00 00 00 " // _BloccoEx: zone 1
                             "02 00 00 00 00 00 00 00 " // _Test: zone 2
                             "01 00 00 00 00 00 00 00 " // _BuzzTast: zone 1
                             "08 00 00 00 00 00 00 00 " // _AutoEx: zone 4
                             "05 00 00 00 00 00 00 00 " // _TipoNc "N.O.": zones 1 and 3 (case ignored)
                             "01 00 00 00 00 00 00 00 " // _Reinclusion: zone 1
                             "7F FF 02";                // 1279, -15, 25 in tens
    EXPECT_EQ(WritePartLength(dm, 11, 0), 64);
    EXPECT_EQ(Write(11, 0), HexText(Image(want, 64, 0x00)));
}

TEST_F(ZoneSectionsOtherModel, WriteOptionBitsShortFormHoldsFourGroups)
{
    EXPECT_EQ(dm.GetSystemType(), 0);
    const std::string want = "01 00 00 00 00 00 00 00 "
                             "02 00 00 00 00 00 00 00 "
                             "01 00 00 00 00 00 00 00 "
                             "08 00 00 00 00 00 00 00";
    EXPECT_EQ(WritePartLength(dm, 11, 0), 32);
    EXPECT_EQ(Write(11, 0), want);
    // The other sections do not depend on the model.
    EXPECT_EQ(Write(3, 0), HexText(Image("02 0F 00 00", 64, 0x2D)));
}

TEST_F(ZoneSections, WriteOfAPartOutsideTheSectionIsEmpty)
{
    EXPECT_TRUE(EncodeZonePart(dm, 3, 1).empty());
    EXPECT_TRUE(EncodeZonePart(dm, 7, 8).empty());
    EXPECT_TRUE(EncodeZonePart(dm, 6, 3).empty());
    EXPECT_TRUE(EncodeZonePart(dm, 2, 0).empty()); // not one of these sections
    EXPECT_TRUE(EncodeZonePart(dm, 13, 0).empty());
}

// ---- Reads -------------------------------------------------------------------------------------

TEST_F(ZoneSections, ReadWiringType)
{
    // Bytes beyond the four zones belong to no record and change nothing.
    DecodeZonePart(dm, 3, 0, Image("02 0F 10 FF", 64, 0x05));
    ExpectZones({"_TipoIngresso"},
                {{"Switch Alarm"}, {"3Resistencias-2.2K-1K-4.7K"}, {"No configurada"}, {"No configurada"}});
}

TEST_F(ZoneSections, ReadFunctionKeepsTheFieldForALetterInNoList)
{
    DecodeZonePart(dm, 4, 0, Image("41 5A 2D 00", 64, 0x41));
    ExpectZones({"_FuncIngresso"},
                {{"Alarma Instantanea"}, {"Falla"}, {QString::fromUtf8("Silenciosa Coacción 24h")}, {""}});
}

TEST_F(ZoneSections, ReadSirenKeepsTheFieldForALetterInNoList)
{
    DecodeZonePart(dm, 9, 0, Image("45 58 32 49", 64, 0x32));
    ExpectZones({"_AttSirIngresso"}, {{"Externa"}, {"Todo"}, {"Todo"}, {"Interna"}});
    // zone 2 had "Todo" and got 'X': unchanged
}

TEST_F(ZoneSections, ReadPartitionsAndLinkedUserAfterTheLastPart)
{
    std::vector<uint8_t> image = Image("82 00 FF 01", 64, 0x00);
    const std::vector<uint8_t> users = Image("03 00 41 04", 64, 0x00); // 3; none; 65; above the 3 users
    image.insert(image.end(), users.begin(), users.end());

    DecodeZonePart(dm, 5, 0, image); // only stores: nothing decoded before the last part
    ExpectZones({"_Pz1", "_LinkUserID"}, {{true, 2}, {true, 0}, {false, 300}, {false, 0}});

    DecodeZonePart(dm, 5, 1, image);
    ExpectZones({"_Pz1", "_Pz2", "_Pz7", "_Pz8", "_LinkUserID", "_LinkUser"},
                {{false, true, false, true, 3, "CARLA"},
                 {false, false, false, false, 0, ""},
                 {true, true, true, true, 300, ""},
                 {true, false, false, false, 0, ""}});
}

TEST_F(ZoneSections, ReadNotificationKinds)
{
    std::vector<uint8_t> image = Image("54 53 56 2D 58 00 73 54 "
                                       "56 56 56 56 56 56 56 56",
                                       512, 0x2D);
    DecodeZonePart(dm, 7, 7, image);
    const QString none = QStringLiteral("No configurdo");
    ExpectZones({"_TipoChiamataTel1", "_TipoChiamataTel2", "_TipoChiamataTel3", "_TipoChiamataTel4",
                 "_TipoChiamataTel5", "_TipoChiamataTel6", "_TipoChiamataTel7", "_TipoChiamataTel8"},
                {{"Call + SMS", "SMS", "Call", none, none, none, none, "Call + SMS"},
                 {"Call", "Call", "Call", "Call", "Call", "Call", "Call", "Call"},
                 {none, none, none, none, none, none, none, none}});
}

TEST_F(ZoneSections, ReadMessageNumbersAndTexts)
{
    // Zone 1: 0 (first message), 2, 3 (= the number of messages: text kept), 0x0102.
    // Zone 2: 1 and three zeros.
    std::vector<uint8_t> image = Image("00 00 00 02 00 03 01 02 "
                                       "00 01 00 00 00 00 00 00",
                                       512, 0x00);
    dm.CDSet_Ingressi.setRecNo(1);
    dm.CDSet_Ingressi.edit();
    dm.CDSet_Ingressi.fieldByName("_Msg3").setString("VIEJO");
    dm.CDSet_Ingressi.fieldByName("_Msg4").setString("OTRO");
    dm.CDSet_Ingressi.post();
    dm.CDSet_Messaggi.setRecNo(2);

    DecodeZonePart(dm, 8, 3, image); // an earlier part decodes nothing
    ExpectZones({"_IMsg1"}, {{1}});
    DecodeZonePart(dm, 8, 7, image);
    ExpectZones({"_IMsg1", "_Msg1", "_IMsg2", "_Msg2", "_IMsg3", "_Msg3", "_IMsg4", "_Msg4"},
                {{0, "PUERTA", 2, "COCINA", 3, "VIEJO", 258, "OTRO"},
                 {1, "VENTANA", 0, "PUERTA", 0, "PUERTA", 0, "PUERTA"}});
    EXPECT_EQ(dm.CDSet_Messaggi.recNo(), 2); // the message list's record did not move
}

TEST_F(ZoneSections, ReadEntryTimeAndCyclesEachPartAtOnce)
{
    DecodeZonePart(dm, 10, 0, Image("00 FF 0A 01", 64, 0x00));
    ExpectZones({"_TimeInIngresso", "_CicliEsclusione"}, {{0, 3}, {255, 255}, {10, 0}, {1, 0}});
    DecodeZonePart(dm, 10, 1, Image("07 08 09 0A", 64, 0x00));
    ExpectZones({"_TimeInIngresso", "_CicliEsclusione"}, {{0, 7}, {255, 8}, {10, 9}, {1, 10}});
}

TEST_F(ZoneSections, ReadPulseCount)
{
    DecodeZonePart(dm, 12, 0, Image("00 01 80 FF", 64, 0x01));
    ExpectZones({"_ImpulsiIngresso"}, {{0}, {1}, {128}, {255}});
}

TEST_F(ZoneSections, ReadOptionBitsAndAdaptationLt560)
{
    const std::string image = "0E 00 00 00 00 00 00 00 " // _BloccoEx: zones 2..4
                              "00 00 00 00 00 00 00 00 " // _Test: none
                              "0F 00 00 00 00 00 00 00 " // _BuzzTast: all
                              "01 00 00 00 00 00 00 00 " // _AutoEx: zone 1
                              "0A 00 00 00 00 00 00 00 " // _TipoNc: zones 2 and 4 normally open
                              "04 00 00 00 00 00 00 00 " // _Reinclusion: zone 3
                              "FF 7F 80";
    DecodeZonePart(dm, 11, 0, Image(image, 64, 0x00));
    ExpectZones({"_BloccoEx", "_Test", "_BuzzTast", "_AutoEx", "_TipoNc", "_Reinclusion"},
                {{false, false, true, true, "N.C.", false},
                 {true, false, true, false, "N.O.", false},
                 {true, false, true, false, "N.C.", true},
                 {true, false, true, false, "N.O.", false}});
    std::vector<int> adaptation;
    for (dm.CDSet_Adattamento.first(); !dm.CDSet_Adattamento.eof(); dm.CDSet_Adattamento.next())
        adaptation.push_back(dm.CDSet_Adattamento.fieldByName("_Adattamento").asInteger());
    EXPECT_EQ(adaptation, (std::vector<int>{-10, 1270, -1280}));
}

TEST_F(ZoneSectionsOtherModel, ReadOptionBitsLeavesTheContactTypeAlone)
{
    DecodeZonePart(dm, 11, 0,
                   Image("00 00 00 00 00 00 00 00 "
                         "00 00 00 00 00 00 00 00 "
                         "00 00 00 00 00 00 00 00 "
                         "00 00 00 00 00 00 00 00 "
                         "0F 00 00 00 00 00 00 00 "
                         "0F 00 00 00 00 00 00 00 "
                         "01",
                         64, 0x00));
    ExpectZones({"_TipoNc", "_Reinclusion"}, {{"N.O.", true}, {"N.C.", true}, {"n.o.", true}, {"", true}});
    dm.CDSet_Adattamento.first();
    EXPECT_EQ(dm.CDSet_Adattamento.fieldByName("_Adattamento").asInteger(), 10);
}

TEST_F(ZoneSectionsOtherModel, ReadOfAShortReplyDecodesOnlyWhatItCarries)
{
    // A 32-byte reply holds the first four groups: re-inclusion and adaptation stay as they were.
    DecodeZonePart(dm, 11, 0, Image("0F", 32, 0x00));
    ExpectZones({"_BloccoEx", "_Reinclusion"}, {{true, true}, {true, false}, {true, false}, {true, false}});
    dm.CDSet_Adattamento.first();
    EXPECT_EQ(dm.CDSet_Adattamento.fieldByName("_Adattamento").asInteger(), 1279);
}

TEST_F(ZoneSections, ReadOfAShortOneBytePerZoneReplyLeavesTheOtherZones)
{
    DecodeZonePart(dm, 12, 0, Hex("09 08"));
    ExpectZones({"_ImpulsiIngresso"}, {{9}, {8}, {0}, {0}});
}

TEST_F(ZoneSections, SectionTable)
{
    struct Row
    {
        int step;
        int parts;
        bool gathered;
        QStringList datasets;
    };
    const Row rows[] = {
        {3, 1, false, {"CDSet_Ingressi"}},
        {4, 1, false, {"CDSet_Ingressi"}},
        {5, 2, true, {"CDSet_Ingressi", "CDSet_Utenti"}},
        {6, 3, true, {"CDSet_Uscite", "CDSet_InLink", "CDSet_Ingressi"}},
        {7, 8, true, {"CDSet_Ingressi"}},
        {8, 8, true, {"CDSet_Ingressi", "CDSet_Messaggi"}},
        {9, 1, false, {"CDSet_Ingressi"}},
        {10, 2, false, {"CDSet_Ingressi"}},
        {11, 1, false, {"CDSet_Ingressi", "CDSet_Adattamento"}},
        {12, 1, false, {"CDSet_Ingressi"}},
    };
    ASSERT_EQ(ZoneSectionTable().size(), std::size(rows));
    for (const Row &r : rows) {
        const ZoneSection *s = FindZoneSection(r.step);
        ASSERT_NE(s, nullptr) << r.step;
        EXPECT_EQ(s->parts, r.parts) << r.step;
        EXPECT_EQ(s->partLength, 64) << r.step;
        EXPECT_EQ(s->gathered, r.gathered) << r.step;
        EXPECT_EQ(s->datasets, r.datasets) << r.step;
    }
    EXPECT_EQ(FindZoneSection(2), nullptr);
    EXPECT_EQ(FindZoneSection(13), nullptr);
}
