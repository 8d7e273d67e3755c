// The peripherals section's layout: exact bytes of a write from a seeded installation, the field
// values after a read of a hand-made image, and the keypad key codes both ways.
#include "emulator/hexbytes.h"
#include "link/codec.h"
#include "link/sections/peripherals.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lnk::peripherals;
using emu::HexText;
using emu::Image;

namespace {

using Values = std::vector<std::pair<const char *, QVariant>>;

// Calls the encode and decode functions directly on a seeded installation, with no link in
// between. Seed must run before any other helper, because it creates the rows they select by
// position.
class PeripheralsSection : public ::testing::Test
{
  protected:
    // The defaults must be attached before AddDataSet builds the installation for the model. A
    // failed assertion here is fatal within SetUp, so gtest does not run the test body.
    void Seed(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);
    }

    // Leaves recNo as the current row, as Get does. A test that checks the current row therefore
    // has to set it again after using either helper.
    static void SetRow(ds::Dataset &d, int recNo, const Values &values)
    {
        d.setRecNo(recNo);
        d.edit();
        for (const auto &[name, value] : values)
            d.fieldByName(QString::fromLatin1(name)).setValue(value);
        d.post();
    }
    static QVariant Get(ds::Dataset &d, int recNo, const char *field)
    {
        d.setRecNo(recNo);
        return d.fieldByName(QString::fromLatin1(field)).value();
    }
    static bool Flag(ds::Dataset &d, int recNo, const char *field) { return Get(d, recNo, field).toBool(); }

    // Appends rows past the model's capacity (the insert cap refuses them otherwise).
    static void AddRows(ds::Dataset &d, int count)
    {
        // The hook is taken out for the loop and put back at the end. It is set to nullptr
        // explicitly because a move need not leave its source empty.
        auto cap = std::move(d.beforeInsert);
        d.beforeInsert = nullptr;
        // The new _IDs continue from the row count: with seven rows and count 3 the added rows get
        // 8, 9 and 10.
        for (int i = 0, id = d.recordCount() + 1; i < count; ++i, ++id) {
            d.append();
            d.fieldByName("_ID").setInteger(id);
            d.post();
        }
        d.beforeInsert = std::move(cap);
    }

    // LED row r of socket k.
    void SetLed(int socket, int row, const Values &values)
    {
        // CDSet_Leds shows the rows of the current socket, so the socket must be selected before a
        // LED row is addressed. The socket stays selected afterwards.
        dm.CDSet_Prese.setRecNo(socket);
        SetRow(dm.CDSet_Leds, row, values);
    }
    bool Led(int socket, int row, const char *field)
    {
        // Same order as in SetLed: without selecting the socket, row would refer to the LEDs of
        // whichever socket was used last.
        dm.CDSet_Prese.setRecNo(socket);
        return Flag(dm.CDSet_Leds, row, field);
    }

    // The buffer starts as 0xEE so that a byte the encoder fails to write differs from the zeros
    // the tests expect for unused places.
    std::vector<uint8_t> Encode(int part)
    {
        std::vector<uint8_t> out(kPeripheralsPartLength, 0xEE);
        EXPECT_TRUE(EncodePeripheralsPart(dm, part, out));
        return out;
    }

    // The network type is kept as text in a single row; its code exists only in byte 0 of part 0.
    void SetGsm(const QString &text) { SetRow(dm.CDSet_ExpGSM, 1, {{"_GSM_NetworkType", text}}); }
    QString Gsm() { return Get(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(); }

    // Members are destroyed in reverse order: dm goes before the defaults it points to, and the
    // directory they were created with goes last.
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
};

// Seeds the smaller layout, with three keypads, four sockets and four LED rows each, where many
// places in the image have no row.
class PeripheralsSectionLt560 : public PeripheralsSection
{
  protected:
    void SetUp() override { Seed(PanelModelLT560); }
};

// An installation of a model with eight keypads, sockets and LED rows (M6+).
class PeripheralsSectionEight : public PeripheralsSection
{
  protected:
    void SetUp() override { Seed(3); }
};

} // namespace

TEST_F(PeripheralsSectionLt560, WriteOfPartZeroPacksEnablesBeepsAndLeds)
{
    // LT560: one zone, radio, GSM and IP expansion, four output expansions, three keypads (the third
    // enabled with every beep), four sockets of four LED rows.
    SetGsm("Z3G");
    SetRow(dm.CDSet_ExpIngressi, 1, {{"_Enable", true}});
    SetRow(dm.CDSet_ExpIP, 1, {{"_Enable", true}});
    SetRow(dm.CDSet_ExpUscite, 1, {{"_Enable", true}});
    SetRow(dm.CDSet_ExpUscite, 3, {{"_Enable", true}});
    SetRow(dm.CDSet_ExpRadio, 1, {{"_Enable", true}});
    // Odd keypads use the high half of a beep byte and even ones the low half, with _Sound1 as the
    // lowest bit. _Sound2 of keypad 1 is 0x20, _Sound1 and _Sound4 of keypad 2 are 0x09, together
    // 0x29 in byte 12.
    SetRow(dm.CDSet_Tastiere, 1, {{"_Enable", true}, {"_Sound2", true}});
    // Keypad 2 is not enabled and its beeps are still written; the enable byte and the beep bytes
    // are independent.
    SetRow(dm.CDSet_Tastiere, 2, {{"_Sound1", true}, {"_Sound4", true}});
    // Sockets pack their beeps the same way: 0x50 for socket 1 and 0x02 for socket 2 make 0x52 in
    // byte 20.
    SetRow(dm.CDSet_Prese, 1, {{"_Sound1", true}, {"_Sound3", true}});
    SetRow(dm.CDSet_Prese, 2, {{"_Enable", true}, {"_Sound2", true}});
    SetRow(dm.CDSet_Prese, 4, {{"_Enable", true}, {"_Sound3", true}});
    // LEDs start at byte 28 with four bytes per socket, one for each of _Led1 to _Led4, and the
    // LED row selects the bit. Socket 3, _Led4 is byte 28 + 2*4 + 3 = 39, and row 2 is bit 1, so
    // the value is 0x02.
    SetLed(3, 2, {{"_Led4", true}});
    SetLed(1, 1, {{"_Led1", true}, {"_Led5", true}}); // _Led5 does not travel
    // Socket 4 starts at byte 28 + 3*4 = 40. _Led2 and _Led3 are bytes 41 and 42, and row 4 sets
    // bit 3 in both, giving 08 08.
    SetLed(4, 4, {{"_Led2", true}, {"_Led3", true}});

    EXPECT_EQ(HexText(Encode(0)),
              HexText(Image("02 00 00 01 01 00 00 05 00 00 00 05 29 F0 00 00 " // 0..15
                            "00 00 00 0A 52 04 00 00 00 00 00 01 01 00 00 00 " // 16..31
                            "00 00 00 00 00 00 00 02 00 08 08 00 00 00 00 00", // 32..47
                            64, 0x00)));
}

// The byte depends on both text and model: a text outside the list goes as 0, and model 0 sends 0
// even for Z3G.
TEST_F(PeripheralsSectionLt560, GsmModuleByteByModelAndText)
{
    struct Case
    {
        int model;
        const char *text;
        uint8_t byte;
    } cases[] = {
        {PanelModelLT560, "OFF", 0},
        {PanelModelLT560, "ZGPRS", 1},
        {PanelModelLT560, "Z3G", 2},
        {PanelModelLT560, "z3g", 2}, // option lookups ignore letter case
        {PanelModelLT560, "texto raro", 0},
        {PanelModelLT560, "", 0},
        {1, "ZGPRS", 1},
        {0, "Z3G", 0},
    };
    for (const Case &c : cases) {
        // Only the model name is changed; the rows remain those of the seeded LT560. That is
        // enough because just byte 0 is compared.
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName("_TipoCentrale").setString(PanelModelNames().value(c.model));
        dm.CDSet_Tarnovelle.post();
        // Confirms that the system type follows the name just stored; otherwise the case would
        // test the wrong model.
        ASSERT_EQ(dm.GetSystemType(), c.model);
        SetGsm(QString::fromLatin1(c.text));
        EXPECT_EQ(Encode(0)[0], c.byte) << c.model << " " << c.text;
    }
}

TEST_F(PeripheralsSectionEight, ReadOfPartZeroSetsEveryGroup)
{
    AddRows(dm.CDSet_ExpIngressi, 3); // ten zone expansions: rows 9 and 10 have no bit
    // All ten are switched on beforehand, so the read has to turn rows 9 and 10 off: a row without
    // a bit ends up disabled, not unchanged.
    for (int k = 1; k <= 10; ++k)
        SetRow(dm.CDSet_ExpIngressi, k, {{"_Enable", true}});
    // These flags are set because the image has their bits at 0. They must be cleared, which a
    // decoder that only ever sets flags would miss.
    SetRow(dm.CDSet_Tastiere, 1, {{"_Enable", true}, {"_Sound1", true}});
    SetRow(dm.CDSet_Prese, 7, {{"_Sound1", true}});
    SetLed(8, 1, {{"_Led1", true}});

    std::vector<uint8_t> in = Image("01 00 00 FF 01 00 00 05 00 00 00 80 29 00 00 81 "
                                    "00 00 00 0C 00 00 00 CD 00 00 00 02 01",
                                    64, 0x00);
    // The place follows from 28 + 4*(socket-1) + (LED number-1): 28 + 8 + 3 = 39, with bit 1 for
    // row 2. For socket 8 it is 28 + 28 + 3 = 59, with bit 7 for row 8.
    in[39] = 0x02; // socket 3, LED row 2, _Led4
    in[59] = 0x80; // socket 8, LED row 8, _Led4
    DecodePeripheralsPart(dm, 0, in);

    EXPECT_EQ(Gsm(), "ZGPRS");
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Flag(dm.CDSet_ExpIngressi, k, "_Enable"), k <= 8) << k;
    EXPECT_TRUE(Flag(dm.CDSet_ExpIP, 1, "_Enable"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Flag(dm.CDSet_ExpUscite, k, "_Enable"), k == 1 || k == 3) << k;
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Flag(dm.CDSet_Tastiere, k, "_Enable"), k == 8) << k;
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Flag(dm.CDSet_Prese, k, "_Enable"), k == 3 || k == 4) << k;
    // Byte 27 is 02, which is bit 1, so only the second radio expansion is enabled.
    EXPECT_FALSE(Flag(dm.CDSet_ExpRadio, 1, "_Enable"));
    EXPECT_TRUE(Flag(dm.CDSet_ExpRadio, 2, "_Enable"));

    // Keypad beeps: 0x29 = keypad 1 _Sound2, keypad 2 _Sound1 and _Sound4; 0x81 = keypad 7 _Sound4,
    // keypad 8 _Sound1.
    const auto beeps = [&](ds::Dataset &d, int k, int fields) {
        // Builds one digit per beep, _Sound1 first, so a failed comparison shows the whole pattern
        // of a device at once.
        QString s;
        for (int j = 1; j <= fields; ++j)
            s += Flag(d, k, ("_Sound" + std::to_string(j)).c_str()) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(beeps(dm.CDSet_Tastiere, 1, 4), "0100");
    EXPECT_EQ(beeps(dm.CDSet_Tastiere, 2, 4), "1001");
    EXPECT_EQ(beeps(dm.CDSet_Tastiere, 3, 4), "0000");
    EXPECT_EQ(beeps(dm.CDSet_Tastiere, 7, 4), "0001");
    EXPECT_EQ(beeps(dm.CDSet_Tastiere, 8, 4), "1000");
    // Socket beeps: 0xCD = socket 7 _Sound3, socket 8 _Sound1 and _Sound3 (bits 3 and 7 unused).
    EXPECT_EQ(beeps(dm.CDSet_Prese, 7, 3), "001");
    EXPECT_EQ(beeps(dm.CDSet_Prese, 8, 3), "101");
    EXPECT_EQ(beeps(dm.CDSet_Prese, 1, 3), "000");

    EXPECT_TRUE(Led(3, 2, "_Led4"));
    EXPECT_FALSE(Led(3, 2, "_Led3"));
    EXPECT_TRUE(Led(8, 8, "_Led4"));
    EXPECT_FALSE(Led(8, 1, "_Led1"));
    EXPECT_TRUE(Led(1, 1, "_Led1"));
}

TEST_F(PeripheralsSectionEight, ReadOfPartZeroIgnoresTheGsmByteForModelZeroAndRejectsACodePastItsList)
{
    // Both values differ from what the rejected image would leave, which makes a partial decode
    // visible.
    SetGsm("ZGPRS");
    SetRow(dm.CDSet_ExpUscite, 1, {{"_Enable", true}});

    // A code past GsmModuleList fails before anything changes.
    EXPECT_THROW(DecodePeripheralsPart(dm, 0, Image("03 00 00 00 00 00 00 00", 64, 0x00)), lnk::CodecError);
    EXPECT_EQ(Gsm(), "ZGPRS");
    // The zeros after the bad code would have switched this expansion off, so the code must be
    // checked before the other groups are applied.
    EXPECT_TRUE(Flag(dm.CDSet_ExpUscite, 1, "_Enable"));

    dm.CDSet_Tarnovelle.edit();
    // An empty model name gives system type 0, for which byte 0 has no meaning.
    dm.CDSet_Tarnovelle.fieldByName("_TipoCentrale").setString(QString());
    dm.CDSet_Tarnovelle.post();
    ASSERT_EQ(dm.GetSystemType(), 0);
    // The same code 3 that threw above is now skipped, and the rest of the part is still decoded:
    // output expansion 1 is switched off by its zero bit.
    DecodePeripheralsPart(dm, 0, Image("03", 64, 0x00));
    EXPECT_EQ(Gsm(), "ZGPRS");
    EXPECT_FALSE(Flag(dm.CDSet_ExpUscite, 1, "_Enable"));
}

// The rule runs only when an enable flag really changes. An unknown zone type serves as the
// marker: it survives a read that changes nothing and is replaced by the first list entry once
// expansion 1 goes from off to on.
TEST_F(PeripheralsSectionLt560, SwitchingAZoneExpansionRunsTheZoneTypeRule)
{
    SetRow(dm.CDSet_ExpIngressi, 1, {{"_Enable", false}});
    SetRow(dm.CDSet_Ingressi, 5, {{"_TipoIngresso", "texto raro"}});
    dm.CDSet_Ingressi.setRecNo(9);

    // Nothing changes: the rule does not run.
    DecodePeripheralsPart(dm, 0, Image("", 64, 0x00));
    EXPECT_EQ(Get(dm.CDSet_Ingressi, 5, "_TipoIngresso").toString(), "texto raro");

    // The Get above moved the zones to row 5, so row 9 is selected again before checking that the
    // decode restores it.
    dm.CDSet_Ingressi.setRecNo(9);
    DecodePeripheralsPart(dm, 0, Image("00 00 00 01", 64, 0x00));
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 9);
    EXPECT_EQ(Get(dm.CDSet_Ingressi, 5, "_TipoIngresso").toString(), ZoneTypeList().at(0));
}

// A key code is a position, with bit 7 telling outputs from zones: 0x03 is zone 3 and 0x83 is
// output 3. Names need not be unique, so the tables below also fix which match wins when writing.
TEST_F(PeripheralsSectionLt560, KeyCodesBothWays)
{
    ds::Dataset &zones = dm.CDSet_Ingressi;
    ds::Dataset &outputs = dm.CDSet_Uscite;
    SetRow(zones, 3, {{"_Nome", "PUERTA"}});
    SetRow(zones, 5, {{"_Nome", "PUERTA"}});
    SetRow(zones, 4, {{"_Nome", "COMUN"}});
    SetRow(outputs, 6, {{"_Nome", "COMUN"}});
    SetRow(outputs, 3, {{"_Nome", "SIRENA"}});
    zones.setRecNo(7);
    outputs.setRecNo(2);

    struct Write
    {
        const char *text;
        uint8_t code;
    } writes[] = {
        {"PUERTA", 0x03},                     // two zones: the lower one
        {"SIRENA", 0x83},                     // an output: its position with bit 7
        {"COMUN", 0x86},                      // a zone and an output: the output wins
        {"puerta", 0x00},                     // compared exactly
        {"No configurada", 0x00}, {"", 0x00}, // every output of a new installation has an empty name
    };
    for (const Write &w : writes) {
        // The lookup is checked alone and then through a whole part, where byte 0 is the first key
        // of keypad 1.
        EXPECT_EQ(GetValM1M2(dm, QString::fromLatin1(w.text)), w.code) << w.text;
        SetRow(dm.CDSet_Tastiere, 1, {{"_M1", w.text}});
        EXPECT_EQ(Encode(1)[0], w.code) << w.text;
    }

    struct Read
    {
        uint8_t code;
        QString text; // empty: the key keeps its text
    } reads[] = {
        {0x83, "SIRENA"}, {0x03, "PUERTA"}, {0x04, "COMUN"},
        {0x80, {}},       {0x00, {}},       {0x41, {}}, // zone 65 of 64
        {0x8F, {}},                                     // output 15 of 14
    };
    for (const Read &r : reads) {
        // The text is reset for every code, so a key that keeps its text shows "antes" and not the
        // name from the previous round.
        SetRow(dm.CDSet_Tastiere, 2, {{"_M2", "antes"}});
        // Each keypad has two bytes, _M1 then _M2, so _M2 of keypad 2 is byte 2*(2-1) + 1 = 3. The
        // three zeros in front leave the other keys alone.
        DecodePeripheralsPart(dm, 1, Image("00 00 00 " + HexText(std::vector<uint8_t>{r.code}), 64, 0x00));
        EXPECT_EQ(Get(dm.CDSet_Tastiere, 2, "_M2").toString(),
                  r.text.isEmpty() ? QStringLiteral("antes") : r.text)
            << int(r.code);
    }

    // Lookups in both directions have to leave the current zone and output where they were; rows 7
    // and 2 are not the ones being looked up.
    zones.setRecNo(7);
    outputs.setRecNo(2);
    (void)GetValM1M2(dm, "SIRENA");
    (void)KeyTargetName(dm, 0x85);
    EXPECT_EQ(zones.recNo(), 7);
    EXPECT_EQ(outputs.recNo(), 2);
}

// The pairs follow keypad order: 03 84 for keypad 1, 00 03 for keypad 2, whose first key has no
// target, and 84 84 for keypad 3. The rest of the part is zero.
TEST_F(PeripheralsSectionLt560, PartOneCarriesOnePairPerKeypad)
{
    SetRow(dm.CDSet_Ingressi, 3, {{"_Nome", "PUERTA"}});
    SetRow(dm.CDSet_Uscite, 4, {{"_Nome", "LUZ"}});
    SetRow(dm.CDSet_Tastiere, 1, {{"_M1", "PUERTA"}, {"_M2", "LUZ"}});
    SetRow(dm.CDSet_Tastiere, 2, {{"_M2", "PUERTA"}});
    SetRow(dm.CDSet_Tastiere, 3, {{"_M1", "LUZ"}, {"_M2", "LUZ"}});
    EXPECT_EQ(HexText(Encode(1)), HexText(Image("03 84 00 03 84 84", 64, 0x00)));
    std::vector<uint8_t> out(64);
    // The section has parts 0 and 1 only. For any other number the encoder reports false, whereas
    // the decoder throws.
    EXPECT_FALSE(EncodePeripheralsPart(dm, 2, out));
    EXPECT_THROW(DecodePeripheralsPart(dm, 2, Image("", 64, 0)), lnk::CodecError);
}
