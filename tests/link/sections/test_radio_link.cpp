// The radio device sections (37..41, 57..62) over the panel emulator's pseudo-terminal: the bytes
// written from a seeded installation, the values a read takes, the labels of bound inputs, the
// write that makes no exchange, and the radio dataset's filter and cursor around every step.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/sections/radio.h"
#include "link/sections/radio560.h"
#include "store/capacities.h"
#include "store/factorydefaults.h"
#include "store/texttables.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

// Each test runs once per panel model, and the parameter decides how many radio slots exist. Both
// device series are registered, so steps 37 to 41 and 57 to 62 can be driven from the same
// fixture. Set and Get move the dataset cursor, which matters to tests that depend on the current
// record.
class RadioSectionLink : public emu::SectionLinkFixture, public ::testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        // The lambda needs no capture: these sections take only the registry, unlike ones that are
        // registered with the data module.
        StartSections(GetParam(), [](CodecRegistry &r) {
            radio::RegisterRadioSections(r);
            radio::RegisterRadio560Sections(r);
        });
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
        d.setRecNo(recNo);
        return d.fieldByName(QString::fromLatin1(field)).value();
    }
    // Runs the parts of a step in order and returns the first failure, leaving later parts
    // untransferred. A step that makes no exchange still returns LOGINADMIN.
    TError Transfer(int step, bool write)
    {
        const int parts = link.Registry().Find(step)->PartCount();
        for (int p = 0; p < parts; ++p) {
            const TError r = link.codec().LogIn(step, uint8_t(p), write);
            if (r != TError::LOGINADMIN) return r;
        }
        return TError::LOGINADMIN;
    }
    // Cuts a full image into the step's 64-byte parts. The image must hold at least 64 bytes for
    // every part of the step, or the iterators run past its end.
    void SetParts(int step, const std::vector<uint8_t> &image)
    {
        const int parts = link.Registry().Find(step)->PartCount();
        for (int p = 0; p < parts; ++p)
            panel.SetPart(step, p,
                          std::vector<uint8_t>(image.begin() + p * 64, image.begin() + (p + 1) * 64));
    }
    int Slots() const { return dm.CDSet_DeviceRadio560.recordCount(); }
};

ds::Dataset &Radio(TDM &dm)
{
    return dm.CDSet_DeviceRadio560;
}

} // namespace

TEST_P(RadioSectionLink, SlotCountOfTheModel)
{
    // The wire format has room for 120 slots either way. With 112 records the last eight slots
    // have no record behind them, and the tests below return to that edge again and again.
    EXPECT_EQ(Slots(), GetParam() == PanelModelLT560 ? 120 : 112);
}

TEST_P(RadioSectionLink, NamesBothWays)
{
    ds::Dataset &r = Radio(dm);
    Set(r, 1, "_Nome", "SALA");
    Set(r, 4, "_Nome", "ABCDEFGHIJKLMNOPQ"); // cut to 16 by the field
    Set(r, 5, "_Nome", "");
    Set(r, Slots(), "_Nome", "ULTIMO");
    ASSERT_EQ(Transfer(57, true), TError::LOGINADMIN);
    EXPECT_EQ(HexText(panel.Part(57, 0)).substr(0, 11), "53 41 4C 41");
    EXPECT_EQ(panel.Part(57, 0)[4], 0x00);
    const std::vector<uint8_t> part0 = panel.Part(57, 0);
    // Names take 16 bytes, four to a part, so record 4 starts at 48. A full name uses every byte
    // and has no terminating zero.
    EXPECT_EQ(std::string(part0.begin() + 48, part0.end()), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(HexText(panel.Part(57, 1)).substr(0, 11), "00 00 00 00"); // record 5 empty
    // For 120 slots the last name is in part 29, for 112 in part 27. Both times it is the fourth
    // of its part, at offset 48.
    const int lastPart = (Slots() - 1) / 4;
    EXPECT_EQ(panel.Part(57, lastPart)[((Slots() - 1) % 4) * 16], 'U');
    if (Slots() == 112) { // parts 28 and 29 have no record
        EXPECT_EQ(HexText(panel.Part(57, 28)), HexText(Image("", 64, 0)));
        EXPECT_EQ(HexText(panel.Part(57, 29)), HexText(Image("", 64, 0)));
    }

    // 41 00 42 reads "AB"; slots beyond the records change nothing.
    std::vector<uint8_t> image(30 * 64, 0);
    image[0] = 0x41, image[2] = 0x42;
    // Slot 120 is filled on both models. It must land in record 120 or nowhere, never in the last
    // record that happens to exist.
    for (int i = 0; i < 16; ++i)
        image[std::size_t(119 * 16 + i)] = 'Z';
    SetParts(57, image);
    ASSERT_EQ(Transfer(57, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 1, "_Nome").toString(), "AB");
    // A slot of zeros empties the name, so the earlier text does not survive the read.
    EXPECT_EQ(Get(r, 4, "_Nome").toString(), "");
    EXPECT_EQ(Get(r, Slots(), "_Nome").toString(),
              Slots() == 120 ? QString(16, u'Z') : QString()); // never slot 120 onto 112
}

TEST_P(RadioSectionLink, TypesReadOnlyAndWriteMakesNoExchange)
{
    ds::Dataset &r = Radio(dm);
    // Labels are planted first, because the read treats them differently by type: an unknown type
    // keeps them, while type 0 clears the first three and leaves the fourth.
    Set(r, 1, "_Input1", "keep");
    Set(r, 2, "_Input1", "gone");
    Set(r, 2, "_Input4", "keep4");
    std::vector<uint8_t> image(128, 0);
    image[0] = 12; // beyond the table: type 0, labels kept
    image[1] = 0;  // type 0: labels 1..3 cleared
    image[2] = 10;
    SetParts(58, image);
    ASSERT_EQ(Transfer(58, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 1, "_Tipo").toInt(), 0);
    EXPECT_EQ(Get(r, 1, "_NomeDevice").toString(), "");
    EXPECT_EQ(Get(r, 1, "_Input1").toString(), "keep");
    EXPECT_EQ(Get(r, 2, "_Input1").toString(), "");
    EXPECT_EQ(Get(r, 2, "_Input4").toString(), "keep4");
    EXPECT_EQ(Get(r, 3, "_Tipo").toInt(), 10);
    EXPECT_EQ(Get(r, 3, "_NomeDevice").toString(), "HKWR560");

    // Forgets the requests of the read, so that the empty list below speaks for the two writes
    // alone.
    panel.ClearRequests();
    EXPECT_EQ(Transfer(58, true), TError::LOGINADMIN);
    EXPECT_EQ(Transfer(38, true), TError::LOGINADMIN);
    EXPECT_TRUE(panel.Requests().empty());
    EXPECT_EQ(Get(r, 3, "_Tipo").toInt(), 10); // never turned into a read
}

// The levels are the panel's: a write sends zeros, the panel keeps what it measured and a read
// after it gives the same levels.
TEST_P(RadioSectionLink, LevelsReadAndWriteZeros)
{
    ds::Dataset &r = Radio(dm);
    std::vector<uint8_t> image(128, 0);
    // One byte holds both levels, the signal in the high four bits and the battery in the low
    // four: A7 gives 10 and 7.
    image[0] = 0xA7;
    // The last record lies in the second part, byte 55 or 47 of it depending on the model. 3F
    // gives 3 and 15.
    image[std::size_t(Slots() - 1)] = 0x3F;
    SetParts(59, image);
    // The second pass reads after a write of zeros, which shows that the write did not disturb the
    // panel's levels.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Transfer(59, false), TError::LOGINADMIN);
        EXPECT_EQ(Get(r, 1, "_Segnale").toInt(), 10);
        EXPECT_EQ(Get(r, 1, "_Batt").toInt(), 7);
        EXPECT_EQ(Get(r, Slots(), "_Segnale").toInt(), 3);
        EXPECT_EQ(Get(r, Slots(), "_Batt").toInt(), 15);
        panel.ClearRequests();
        ASSERT_EQ(Transfer(59, true), TError::LOGINADMIN);
        const auto requests = panel.Requests();
        // Both parts are really sent, in contrast to the type step, which sends nothing.
        ASSERT_EQ(requests.size(), 2u);
        for (const emu::Request &q : requests)
            EXPECT_EQ(HexText(q.data), HexText(Image("", 64, 0)));
        EXPECT_EQ(HexText(panel.Part(59, 0)).substr(0, 2), "A7");
    }
}

TEST_P(RadioSectionLink, LinksAndTheirLabels)
{
    ds::Dataset &r = Radio(dm);
    // The types are set up front because a label is built from the device type together with the
    // zone.
    Set(r, 1, "_Tipo", 2);
    Set(r, 1, "_Input3", "old3");
    Set(r, 2, "_Tipo", 1);
    Set(r, 3, "_Tipo", 4);
    Set(r, 3, "_Input1", "old");
    Set(r, 9, "_In3", 7);
    ASSERT_EQ(Transfer(60, true), TError::LOGINADMIN);
    // Eight link bytes per record put record 9 at the start of part 1, and its third input at byte
    // 2.
    EXPECT_EQ(panel.Part(60, 1)[2], 7);

    std::vector<uint8_t> image(15 * 64, 0);
    image[1] = 5;                        // record 1 input 2
    image[2] = uint8_t(NumIngressi + 1); // beyond the zones: label emptied
    image[8 + 3] = 6;                    // record 2 input 4: type 1 has three names
    image[16 + 0] = 3;                   // record 3 input 1
    SetParts(60, image);
    ASSERT_EQ(Transfer(60, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 1, "_In2").toInt(), 5);
    // Type 2 calls its second input "Contacto", and the label joins that name to the zone number.
    EXPECT_EQ(Get(r, 1, "_Input2").toString(), "ZONA 5 (Contacto)");
    EXPECT_EQ(Get(r, 1, "_Input3").toString(), "");
    EXPECT_EQ(Get(r, 1, "_Input1").toString(), ""); // zone 0
    // Index 3 has no name for type 1. The label is still made, with empty brackets.
    EXPECT_EQ(Get(r, 2, "_Input4").toString(), "ZONA 6 ()");
    EXPECT_EQ(Get(r, 3, "_Input1").toString(), "ZONA 3 (Tecla 2)");
    EXPECT_EQ(Get(r, 9, "_In3").toInt(), 0);
}

// Indexes count from 0, and an unknown type, an index past the names or a negative one gives an
// empty text. The two series have separate tables: type 6 input 0 is "PIR" in one and
// "Inertial/vibration" in the other, so the functions cannot stand in for each other.
TEST(RadioInputNames, ByTypeAndIndex)
{
    EXPECT_EQ(GetNameAssociateInput560(2, 1), "Contacto");
    EXPECT_EQ(GetNameAssociateInput560(4, 4), "Armado Total");
    EXPECT_EQ(GetNameAssociateInput560(6, 0), "PIR");
    EXPECT_EQ(GetNameAssociateInput560(9, 0), "Detector de Humo");
    EXPECT_EQ(GetNameAssociateInput560(1, 3), "");
    EXPECT_EQ(GetNameAssociateInput560(8, 0), "");
    EXPECT_EQ(GetNameAssociateInput560(10, 0), "");
    EXPECT_EQ(GetNameAssociateInput560(0, 0), "");
    EXPECT_EQ(GetNameAssociateInput560(3, -1), "");
    EXPECT_EQ(GetNameAssociateInput(6, 0), "Inertial/vibration");
    EXPECT_EQ(GetNameAssociateInput(7, 2), "Desarmado");
    EXPECT_EQ(GetNameAssociateInput(9, 0), "");
    EXPECT_EQ(GetNameAssociateInput560(7, 1), "Contacto");
}

TEST_P(RadioSectionLink, IdentifiersWithTheTerminatorSpill)
{
    ds::Dataset &r = Radio(dm);
    // Clears the eight records of parts 0 and 1, so that the complete parts can be compared. An
    // empty identifier leaves only the 0x30 fill, without a terminator.
    for (int i = 1; i <= 8; ++i)
        Set(r, i, "_ID_Radio", "");
    Set(r, 1, "_ID_Radio", "AB");
    Set(r, 5, "_ID_Radio", "0123456789");
    ASSERT_EQ(Transfer(61, true), TError::LOGINADMIN);
    EXPECT_EQ(HexText(panel.Part(61, 0)), HexText(Image("41 42 00", 64, 0x30)));
    // Ten characters take bytes 0 to 9 and the terminating zero goes to byte 10, after the
    // identifier's full length.
    EXPECT_EQ(HexText(panel.Part(61, 1)), HexText(Image("30 31 32 33 34 35 36 37 38 39 00", 64, 0x30)));
    if (Slots() == 112) {
        EXPECT_EQ(HexText(panel.Part(61, 28)), HexText(Image("", 64, 0x30)));
    }

    // Here a zero ends the text, so record 5 reads "000", whereas in names a zero is skipped.
    // Record 6 finds no zero and takes its full ten characters.
    std::vector<uint8_t> part(64, 0x30);
    part[3] = 0x00;
    panel.SetPart(61, 1, part);
    ASSERT_EQ(link.codec().LogIn(61, 1, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 5, "_ID_Radio").toString(), "000");
    EXPECT_EQ(Get(r, 6, "_ID_Radio").toString(), "0000000000");
    // Kept before the read, since on the smaller model part 29 has no record and the last
    // identifier must be the same afterwards.
    const QString last = Get(r, Slots(), "_ID_Radio").toString();
    panel.SetPart(61, 29, Image("41", 64, 0x00));
    ASSERT_EQ(link.codec().LogIn(61, 29, false), TError::LOGINADMIN);
    // Slot 120 is the last one in part 29 and begins with a zero, so on the larger model it
    // becomes empty.
    EXPECT_EQ(Get(r, Slots(), "_ID_Radio").toString(), Slots() == 120 ? QString() : last);
}

TEST_P(RadioSectionLink, OptionImageBitFieldsAndScenarios)
{
    ds::Dataset &r = Radio(dm);
    const int last = Slots();
    // Start from cleared flags (a new installation sets some by default).
    for (int rec : {2, 3, last}) {
        r.setRecNo(rec);
        r.edit();
        for (int t = 1; t <= 4; ++t) {
            for (int p = 1; p <= 8; ++p)
                r.fieldByName(QStringLiteral("_RemCrt_T%1P%2").arg(t).arg(p)).setBoolean(false);
            for (int l = 1; l <= 4; ++l)
                r.fieldByName(QStringLiteral("_RemCrt_T%1_Led%2").arg(t).arg(l)).setBoolean(false);
        }
        r.fieldByName("_RemCrt_Supervision").setBoolean(false);
        r.fieldByName("_RemCrt_Tamper").setBoolean(false);
        r.post();
    }
    Set(r, 1, "_RemCrt_Switch", 32);
    Set(r, 1, "_RemCrt_Led", true);
    Set(r, 2, "_RemCrt_T1P3", true);
    Set(r, 2, "_RemCrt_T1P8", true);
    Set(r, 3, "_RemCrt_T1_Led2", true);
    Set(r, 3, "_RemCrt_Supervision", true);
    Set(r, 3, "_RemCrt_Tamper", true);
    // Record 65 is the first one in the odd parts, so its byte is checked at index 0.
    Set(r, 65, "_RemCrt_User", 0x1FF); // the low 8 bits travel
    Set(r, last, "_RemCrt_Sound_Rfid", true);
    // A keypad record: only scenario row 2 has _Scenary3.
    r.setRecNo(last);
    ds::Dataset &rows = dm.CDSet_Scenary;
    for (int s = 1; s <= 4; ++s) {
        // Rows may or may not exist already, so missing ones are appended with their number and
        // existing ones are edited in place.
        if (rows.recordCount() < s) {
            rows.append();
            rows.fieldByName("_ID").setInteger(s);
        } else {
            rows.setRecNo(s);
            rows.edit();
        }
        for (int j = 1; j <= 4; ++j)
            rows.fieldByName(QStringLiteral("_Scenary%1").arg(j)).setBoolean(s == 2 && j == 3);
        rows.post();
    }

    ASSERT_EQ(Transfer(62, true), TError::LOGINADMIN);
    // The image is a series of arrays with one byte per record, each spread over two parts: the
    // even part carries records 1 to 64, the odd part the rest. Part 2q therefore begins array q.
    EXPECT_EQ(panel.Part(62, 0)[0], 32);
    EXPECT_EQ(panel.Part(62, 2)[0], 0x01);
    // Flags P3 and P8 are bits 2 and 7, together 0x84, in the byte of record 2.
    EXPECT_EQ(panel.Part(62, 14)[1], 0x84);
    // The three flags of record 3 are spread over arrays 23 and 24: two bits here, one in the
    // next.
    EXPECT_EQ(panel.Part(62, 46)[2], 0x12);
    EXPECT_EQ(panel.Part(62, 48)[2], 0x10);
    EXPECT_EQ(panel.Part(62, 13)[0], 0xFF);
    EXPECT_EQ(panel.Part(62, 67)[std::size_t(last - 65)], 0x01);
    // Array 36 collects _Scenary3, with scenario row s at bit s-1, so row 2 alone gives 0x02.
    EXPECT_EQ(panel.Part(62, 73)[std::size_t(last - 65)], 0x02); // array 36, odd part
    EXPECT_EQ(panel.Part(62, 72)[0], 0x00);
    if (last == 112) { // the odd parts carry records 65..112 then zeros
        for (int q = 1; q < 76; q += 2)
            for (std::size_t b = 48; b < 64; ++b)
                ASSERT_EQ(panel.Part(62, q)[b], 0) << q;
    }

    // Changed locally, then read back.
    Set(r, 1, "_RemCrt_Switch", 0);
    Set(r, 3, "_RemCrt_Tamper", false);
    Set(r, 2, "_RemCrt_T1P3", false);
    r.setRecNo(last);
    rows.setRecNo(2);
    rows.edit();
    rows.fieldByName("_Scenary3").setBoolean(false);
    // This one was sent as false, so the read has to clear it as well as set _Scenary3 again.
    rows.fieldByName("_Scenary1").setBoolean(true);
    rows.post();
    ASSERT_EQ(Transfer(62, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 1, "_RemCrt_Switch").toInt(), 32);
    EXPECT_TRUE(Get(r, 3, "_RemCrt_Tamper").toBool());
    EXPECT_TRUE(Get(r, 3, "_RemCrt_Supervision").toBool());
    EXPECT_TRUE(Get(r, 3, "_RemCrt_T1_Led2").toBool());
    // The neighbouring LED flag stays off, which shows that the bits are taken apart one by one.
    EXPECT_FALSE(Get(r, 3, "_RemCrt_T1_Led1").toBool());
    EXPECT_TRUE(Get(r, 2, "_RemCrt_T1P3").toBool());
    EXPECT_EQ(Get(r, 65, "_RemCrt_User").toInt(), 0xFF);
    r.setRecNo(last);
    rows.setRecNo(2);
    EXPECT_TRUE(rows.fieldByName("_Scenary3").asBoolean());
    EXPECT_FALSE(rows.fieldByName("_Scenary1").asBoolean());
}

TEST_P(RadioSectionLink, FilterAndCursorAsFoundAfterEveryStepAlsoOnFailure)
{
    // The steps must reach records regardless of the filter, and then give the caller back the
    // same filter state and current record, whether the transfer succeeded or not.
    ds::Dataset &r = Radio(dm);
    r.setFilter([](const ds::RecordView &v) { return v.value(QStringLiteral("_ID")).toInt() > 40; },
                QStringLiteral("_ID > 40"));
    for (const bool filtered : {true, false}) {
        r.setFiltered(filtered);
        r.setRecNo(3);
        // The record is remembered by its _ID, because the same record number means a different
        // record with the filter on than with it off.
        const int id = r.fieldByName("_ID").asInteger();
        for (int step = 57; step <= 62; ++step) {
            for (const bool write : {false, true}) {
                SCOPED_TRACE(std::to_string(step) + (write ? " write" : " read") +
                             (filtered ? " filtered" : ""));
                EXPECT_EQ(Transfer(step, write), TError::LOGINADMIN);
                EXPECT_EQ(r.filtered(), filtered);
                EXPECT_EQ(r.fieldByName("_ID").asInteger(), id);
                // Makes the next exchange of this step answer with an error status, to take the
                // failure path.
                panel.Inject({emu::FaultKind::Status, step, 1, 0x83});
                // Writing step 58 makes no exchange, so the fault never strikes and there is no
                // error to expect.
                if (step != 58 || !write) {
                    EXPECT_NE(link.codec().LogIn(step, 0, write), TError::LOGINADMIN);
                }
                // Drops a fault that was not used up, or it would hit the successful transfer of
                // the next round.
                panel.ClearFaults();
                EXPECT_EQ(r.filtered(), filtered);
                EXPECT_EQ(r.fieldByName("_ID").asInteger(), id);
                // A step that failed between edit and post would leave the dataset in an editing
                // state, and this would show it.
                EXPECT_EQ(r.state(), ds::DatasetState::Browse);
            }
        }
    }
}

// The older series has 64 records on both models and its own rules. Its type 0 clears five labels,
// where the newer series clears three, and a link to a zone beyond the range keeps the label that
// the newer series empties.
TEST_P(RadioSectionLink, OlderSeriesBothWays)
{
    ds::Dataset &r = dm.CDSet_DeviceRadio;
    ASSERT_EQ(r.recordCount(), 64);
    Set(r, 2, "_Nome", "COCINA");
    Set(r, 1, "_In1", 3);
    Set(r, 1, "_Supervisione", 9);
    // Planted before the write, so that an emulated panel that took over the zeros would lose the
    // FE.
    panel.SetPart(41, 0, Image("FE", 64, 0));
    ASSERT_EQ(Transfer(37, true), TError::LOGINADMIN);
    ASSERT_EQ(Transfer(40, true), TError::LOGINADMIN);
    panel.ClearRequests();
    ASSERT_EQ(Transfer(41, true), TError::LOGINADMIN);
    // Record 2's name starts at 16, as names take 16 bytes here too.
    EXPECT_EQ(panel.Part(37, 0)[16], 'C');
    EXPECT_EQ(panel.Part(40, 0)[0], 3);
    ASSERT_EQ(panel.Requests().size(), 1u);
    EXPECT_EQ(HexText(panel.Requests()[0].data), HexText(Image("", 64, 0))); // supervision: zeros
    EXPECT_EQ(HexText(panel.Part(41, 0)).substr(0, 2), "FE");                // the panel's stays

    Set(r, 1, "_Input1", "old1");
    Set(r, 2, "_Input5", "old5");
    // Type 4 has a device name, type 0 clears, and type 10, known to the newer table, gives only
    // the "----" placeholder here.
    std::vector<uint8_t> types(64, 0);
    types[0] = 4;
    types[1] = 0;
    types[2] = 10;
    panel.SetPart(38, 0, types);
    ASSERT_EQ(Transfer(38, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(r, 1, "_NomeDevice").toString(), "HD270");
    EXPECT_EQ(Get(r, 2, "_Input5").toString(), ""); // type 0 clears all five
    EXPECT_EQ(Get(r, 3, "_NomeDevice").toString(), "----");

    Set(r, 3, "_Input1", "kept");
    // Eight link bytes for each of the 64 records make eight parts, with record 3 starting at 16.
    std::vector<uint8_t> links(8 * 64, 0);
    links[0] = 3;                         // record 1 (type 4) input 1
    links[16] = 0;                        // record 3: zone 0 keeps the label
    links[17] = uint8_t(NumIngressi + 1); // beyond: kept
    SetParts(40, links);
    ASSERT_EQ(Transfer(40, false), TError::LOGINADMIN);
    // The label uses the type stored by the read of step 38, so that step has to come before the
    // links.
    EXPECT_EQ(Get(r, 1, "_Input1").toString(), "ZONA 3 (Tecla 2)");
    EXPECT_EQ(Get(r, 3, "_Input1").toString(), "kept");

    panel.SetPart(41, 0, Image("FE", 64, 0));
    panel.SetPart(39, 0, Image("A7", 64, 0));
    ASSERT_EQ(Transfer(41, false), TError::LOGINADMIN);
    ASSERT_EQ(Transfer(39, false), TError::LOGINADMIN);
    // Supervision is a whole byte, FE being 254, while the level byte splits into 10 and 7 as in
    // the newer series.
    EXPECT_EQ(Get(r, 1, "_Supervisione").toInt(), 254);
    EXPECT_EQ(Get(r, 1, "_Segnale").toInt(), 10);
    EXPECT_EQ(Get(r, 1, "_Batt").toInt(), 7);
}

// Runs the suite for the 120-slot model and for model 2, which has 112. The lambda supplies
// readable suffixes, which GoogleTest requires to be unique and free of blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Models, RadioSectionLink, ::testing::Values(PanelModelLT560, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == PanelModelLT560 ? std::string("Lt560")
                                                                  : std::string("Slots112");
                         });
