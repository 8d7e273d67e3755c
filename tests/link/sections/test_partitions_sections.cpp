// The partition and group sections (20 to 23, 25, 26) over the panel emulator: the exact bytes of a
// write, the fields after a read, the group links rebuilt by model, and records outside the bytes.
#include "test_users_fixture.h"

#include "link/sections/partitions.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

// Helpers shared by the partition and group tests. LinksOf and Link move the current group and
// leave it there, while Write and Read each run one whole section through the link.
class PartitionSections : public usertest::SectionLink
{
  protected:
    // The partition _IDs linked to the group in position g.
    std::vector<int> LinksOf(int g)
    {
        // CDSet_Partial shows the links of the current group only, so the group has to be selected
        // before its links are walked.
        dm.CDSet_Group.setRecNo(g);
        std::vector<int> ids;
        ds::Dataset &l = dm.CDSet_Partial;
        for (l.first(); !l.eof(); l.next())
            ids.push_back(l.fieldByName("_ID").asInteger());
        return ids;
    }
    // Replaces all links of group g with the given partitions, in the given order. An empty list
    // leaves the group without links, and a number that matches no partition is stored as it is.
    void Link(int g, std::vector<int> partitions)
    {
        dm.CDSet_Group.setRecNo(g);
        Trim(dm.CDSet_Partial, 0);
        for (int p : partitions) {
            dm.CDSet_Partial.append();
            dm.CDSet_Partial.fieldByName("_ID").setInteger(p);
            dm.CDSet_Partial.post();
        }
    }
    // Returns the data of the last write request, that is, the bytes as they were sent. The step
    // number is streamed so that a failure inside a loop names its section.
    std::vector<uint8_t> Write(int step)
    {
        EXPECT_EQ(link.codec().LogIn(step, 0, true), TError::LOGINADMIN) << step;
        return LastWriteData();
    }
    // The image has to be in the panel before the read is started. The result is handed back
    // unchecked, since one test needs a read that fails.
    TError Read(int step, const std::vector<uint8_t> &image)
    {
        panel.SetPart(step, 0, image);
        return link.codec().LogIn(step, 0, false);
    }
    QString MessageWord(int number)
    {
        // Message numbers start at 0 and rows at 1, so message 5 is row 6. The clone has a cursor
        // of its own, which keeps the current row of CDSet_Messaggi in place.
        auto cursor = dm.CDSet_Messaggi.clone(false);
        cursor->setRecNo(number + 1);
        return cursor->fieldByName("_Messaggio").asString();
    }
};

// Model 3 starts with eight partition rows, so the upper four bits of a group byte name partitions
// that exist.
class PartitionSectionsModel3 : public PartitionSections
{
  protected:
    void SetUp() override { Start(3); }
};
// Starts a model whose system type is 0, for the case where the group byte has more bits than
// there are partition rows.
class PartitionSectionsModel0 : public PartitionSections
{
  protected:
    void SetUp() override { Start(0); }
};

} // namespace

// Codec and emulator must agree on every length. The lengths follow from the records: 8 partitions
// of 1 or 8 bytes (8 and 64), 4 groups of 1 or 8 bytes (4 and 32), and 64 users of 1 byte.
TEST_F(PartitionSections, RegistersEachSectionWithItsLength)
{
    const std::pair<int, int> lengths[] = {{20, 8}, {21, 64}, {22, 4}, {23, 32}, {25, 64}, {26, 64}};
    for (const auto &[step, length] : lengths) {
        SectionCodec *codec = link.Registry().Find(step);
        ASSERT_NE(codec, nullptr) << step;
        EXPECT_EQ(codec->PartCount(), 1) << step;
        EXPECT_EQ(codec->PartLength(0), length) << step;
        EXPECT_EQ(panel.PartLength(step), length) << step;
    }
}

TEST_F(PartitionSections, WritesCarryEachRecordInItsPlace)
{
    ASSERT_EQ(dm.CDSet_Parziali.recordCount(), 4);
    SetRow(dm.CDSet_Parziali, 1, {{"_TempoUscita", 300}, {"_IMsg1", 5}});
    // Two different non-zero bytes show the byte order: the message number goes out high byte
    // first, as 01 02 at offset 8, the start of the second record.
    SetRow(dm.CDSet_Parziali, 2, {{"_TempoUscita", 0}, {"_IMsg1", 0x0102}});
    SetRow(dm.CDSet_Parziali, 3, {{"_TempoUscita", 255}, {"_IMsg1", 186}});
    // Null fields are written as zeros, so the fourth exit time and the fourth message number are
    // 0 in the expected bytes.
    SetRow(dm.CDSet_Parziali, 4, {{"_TempoUscita", QVariant()}, {"_IMsg1", QVariant()}});
    SetRow(dm.CDSet_Group, 1, {{"_IMsg1", 7}});
    SetRow(dm.CDSet_Group, 4, {{"_IMsg1", 0xABCD}});
    SetRow(dm.CDSet_Group, 2, {{"_IMsg1", 0}});
    SetRow(dm.CDSet_Group, 3, {{"_IMsg1", 0}});
    // Partition p is bit p-1 of the group's byte. Partitions 1 and 3 give 0x01 + 0x04 = 0x05;
    // partitions 8 and 2 of group 3 give 0x80 + 0x02 = 0x82, whatever the order of the links.
    Link(1, {1, 3});
    Link(2, {});
    Link(3, {8, 2});
    Link(4, {4});
    // Every flag of every user is cleared first, so that the two users set afterwards are the only
    // source of non-zero bytes in sections 25 and 26.
    for (int u = 1; u <= 64; ++u)
        SetRow(dm.CDSet_Utenti, u,
               {{"_Pz1", false},
                {"_Pz2", false},
                {"_Pz3", false},
                {"_Pz4", false},
                {"_Pz5", false},
                {"_Pz6", false},
                {"_Pz7", false},
                {"_Pz8", false},
                {"_Grp1", false},
                {"_Grp2", false},
                {"_Grp3", false},
                {"_Grp4", false},
                {"_Grp5", false},
                {"_Grp8", false}});
    SetRow(dm.CDSet_Utenti, 1, {{"_Pz1", true}, {"_Pz8", true}, {"_Grp1", true}, {"_Grp5", true}});
    // The null _Pz3 counts as false: the last byte of section 25 is 0x02, from _Pz2 alone. In
    // section 26 only _Grp4 shows, as 0x08, because _Grp8 has no bit there.
    SetRow(dm.CDSet_Utenti, 64, {{"_Pz2", true}, {"_Pz3", QVariant()}, {"_Grp4", true}, {"_Grp8", true}});

    // Exit time 300 goes out as its low 8 bits (44); a null time as 0.
    EXPECT_EQ(HexText(Write(20)), "2C 00 FF 00 00 00 00 00");
    // Each partition takes eight bytes and its message number fills the first two. Number 186 of
    // partition 3 is therefore 00 BA at offset 16.
    EXPECT_EQ(HexText(Write(21)), HexText(Image("00 05 00 00 00 00 00 00 01 02 00 00 00 00 00 00 "
                                                "00 BA",
                                                64, 0x00)));
    EXPECT_EQ(HexText(Write(22)), "05 00 82 08");
    // Groups use the same eight-byte spacing, which puts the number of group 4 at offset 24.
    EXPECT_EQ(HexText(Write(23)), HexText(Image("00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                "00 00 00 00 00 00 00 00 AB CD",
                                                32, 0x00)));
    std::vector<uint8_t> pz(64, 0), grp(64, 0);
    pz[0] = 0x81;
    pz[63] = 0x02;
    grp[0] = 0x01; // _Grp5 is not carried
    grp[63] = 0x08;
    EXPECT_EQ(HexText(Write(25)), HexText(pz));
    EXPECT_EQ(HexText(Write(26)), HexText(grp));
}

TEST_F(PartitionSections, ReadsSetEachRecordFromItsPlace)
{
    // This model has four partition rows, so the four 09 bytes after them have no record to go to
    // and the read still succeeds.
    ASSERT_EQ(Read(20, Hex("2C 00 FF 07 09 09 09 09")), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 1, "_TempoUscita").toInt(), 44);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 3, "_TempoUscita").toInt(), 255);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 4, "_TempoUscita").toInt(), 7);

    // Message 5 is the sixth vocabulary word; a number with no word keeps the text.
    SetRow(dm.CDSet_Parziali, 2, {{"_Msg1", "VIEJO"}});
    ASSERT_EQ(Read(21, Image("00 05 00 00 00 00 00 00 03 E8 00 00 00 00 00 00 00 BA", 64, 0)),
              TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 1, "_IMsg1").toInt(), 5);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 1, "_Msg1").toString(), MessageWord(5));
    // 03 E8 is 1000. The number is stored even though the vocabulary has no word for it, and only
    // the text is left alone.
    EXPECT_EQ(Value(dm.CDSet_Parziali, 2, "_IMsg1").toInt(), 1000);
    EXPECT_EQ(Value(dm.CDSet_Parziali, 2, "_Msg1").toString(), "VIEJO");
    EXPECT_EQ(Value(dm.CDSet_Parziali, 3, "_Msg1").toString(), MessageWord(186));

    ASSERT_EQ(Read(23, Image("00 00 00 00 00 00 00 00 00 09", 32, 0)), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Group, 2, "_IMsg1").toInt(), 9);
    EXPECT_EQ(Value(dm.CDSet_Group, 2, "_Msg1").toString(), MessageWord(9));

    // All group bytes start as F0, so any use of the upper four bits would show up in each user
    // that is checked.
    std::vector<uint8_t> pz(64, 0), grp(64, 0xF0);
    pz[0] = 0xA5;
    pz[63] = 0x80;
    grp[1] = 0xF1; // bits 4..7 are ignored
    ASSERT_EQ(Read(25, pz), TError::LOGINADMIN);
    ASSERT_EQ(Read(26, grp), TError::LOGINADMIN);
    // 0xA5 is 1010 0101 in binary: bits 0, 2, 5 and 7 are set, so user 1 gets partitions 1, 3, 6
    // and 8. User 64 has 0x80, which is partition 8 alone.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Value(dm.CDSet_Utenti, 1, QStringLiteral("_Pz%1").arg(k)).toBool(),
                  ((0xA5 >> (k - 1)) & 1) != 0);
        EXPECT_EQ(Value(dm.CDSet_Utenti, 64, QStringLiteral("_Pz%1").arg(k)).toBool(), k == 8);
    }
    // User 2 holds F1 and gets group 1 only; user 1 holds F0 and gets none.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Value(dm.CDSet_Utenti, 2, QStringLiteral("_Grp%1").arg(k)).toBool(), k == 1);
        EXPECT_FALSE(Value(dm.CDSet_Utenti, 1, QStringLiteral("_Grp%1").arg(k)).toBool());
    }
}

// A read replaces the links instead of adding to them: group 1 goes from partitions 1 and 2 to 1
// and 3 (05 is bits 0 and 2), and group 2 loses its link to partition 4.
TEST_F(PartitionSections, GroupLinksAreRebuiltForFourPartitions)
{
    Link(1, {1, 2});
    Link(2, {4});
    ASSERT_EQ(Read(22, Hex("05 F0 04 0F")), TError::LOGINADMIN);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{1, 3}));
    EXPECT_EQ(LinksOf(2), std::vector<int>{}); // partitions 5..8 do not exist on this model
    EXPECT_EQ(LinksOf(3), std::vector<int>{3});
    EXPECT_EQ(LinksOf(4), (std::vector<int>{1, 2, 3, 4}));
    // The second link of group 1 is partition 3. A rebuilt link must carry that partition's name
    // as well as its number.
    dm.CDSet_Group.setRecNo(1);
    dm.CDSet_Partial.setRecNo(2);
    EXPECT_EQ(dm.CDSet_Partial.fieldByName("_Nome").asString(),
              Value(dm.CDSet_Parziali, 3, "_Nome").toString());

    // A failed read leaves the links as they were.
    panel.Inject({emu::FaultKind::Status, 22, 1, 0x83});
    // Applied, this image of zeros would empty every group. The links that remain show that
    // nothing is cleared before the reply has been accepted.
    EXPECT_NE(Read(22, Hex("00 00 00 00")), TError::LOGINADMIN);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{1, 3}));
}

// With eight rows F0 gives partitions 5 to 8, where the four-partition model gives none, and 81
// gives the first and the last.
TEST_F(PartitionSectionsModel3, GroupByteNamesEightPartitions)
{
    ASSERT_EQ(dm.CDSet_Parziali.recordCount(), 8);
    ASSERT_EQ(Read(22, Hex("F0 81 00 00")), TError::LOGINADMIN);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(LinksOf(2), (std::vector<int>{1, 8}));
    EXPECT_EQ(LinksOf(3), std::vector<int>{});
}

TEST_F(PartitionSectionsModel0, EightBitsOverFourPartitionRowsLinkEachOnce)
{
    ASSERT_EQ(dm.GetSystemType(), 0);
    // Cut to four rows so that bits 4 to 7 have no partition behind them. FF must then link each
    // of the four rows once, and 80, which names only partition 8, must link nothing.
    Trim(dm.CDSet_Parziali, 4);
    ASSERT_EQ(Read(22, Hex("FF 80 00 00")), TError::LOGINADMIN);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(LinksOf(2), std::vector<int>{});
}

// The _ID decides a record's place in the bytes, not its row position. Each row changed here stays
// at its position but gets an _ID outside the section, so it must neither be written nor be
// changed by a read.
TEST_F(PartitionSections, RecordsOutsideTheBytesAreSkipped)
{
    // A user and a partition whose _ID lies past the section, a group past its four bytes, a link to
    // a partition number no bit names.
    SetRow(dm.CDSet_Utenti, 64, {{"_ID", 70}, {"_Pz1", true}, {"_Grp1", true}});
    SetRow(dm.CDSet_Parziali, 4, {{"_ID", 9}, {"_TempoUscita", 99}, {"_IMsg1", 3}});
    SetRow(dm.CDSet_Group, 4, {{"_ID", 5}});
    Link(4, {1});
    // Partition 9 would need a ninth bit and is dropped, while partition 2 in the same list still
    // counts, so the group's byte is 02.
    Link(1, {9, 2});
    Link(2, {});
    Link(3, {});

    const std::vector<uint8_t> exitTimes = Write(20);
    EXPECT_EQ(exitTimes.size(), 8u);
    // Searches all eight bytes for 99, so the value is also caught if it lands in another
    // partition's place.
    EXPECT_EQ(std::count(exitTimes.begin(), exitTimes.end(), 99), 0);
    // Group 4 now has _ID 5, so its link to partition 1 goes nowhere and the last byte stays 0.
    EXPECT_EQ(HexText(Write(22)), "02 00 00 00");
    const std::vector<uint8_t> pz = Write(25);
    // Byte 63 belongs to the user with _ID 64. The row at that position now has _ID 70, so no user
    // fills the byte.
    EXPECT_EQ(pz[63], 0x00);

    std::vector<uint8_t> all(64, 0xFF);
    ASSERT_EQ(Read(25, all), TError::LOGINADMIN);
    EXPECT_TRUE(Value(dm.CDSet_Utenti, 63, "_Pz8").toBool());
    dm.CDSet_Utenti.locate("_ID", 70);
    // The image sets all bits for users 1 to 64. User 63 takes them, and the row with _ID 70 keeps
    // its false.
    EXPECT_FALSE(dm.CDSet_Utenti.fieldByName("_Pz8").asBoolean());
    ASSERT_EQ(Read(21, Image("", 64, 0x00)), TError::LOGINADMIN);
    dm.CDSet_Parziali.locate("_ID", 9);
    // The zero image would have set the number to 0 had this row been matched by position.
    EXPECT_EQ(dm.CDSet_Parziali.fieldByName("_IMsg1").asInteger(), 3);
}

// Sections walk these datasets, so each must put the current row back. The starting rows are away
// from the first one, because a section that simply returned to the top would otherwise pass.
TEST_F(PartitionSections, SectionsLeaveTheCurrentRowsWhereTheyWere)
{
    dm.CDSet_Parziali.setRecNo(3);
    dm.CDSet_Group.setRecNo(2);
    dm.CDSet_Utenti.setRecNo(17);
    dm.CDSet_Messaggi.setRecNo(40);
    // Read and write are both run for each section, since each direction has to restore the rows
    // by itself.
    for (int step : {20, 21, 22, 23, 25, 26}) {
        ASSERT_EQ(link.codec().LogIn(step, 0, false), TError::LOGINADMIN) << step;
        ASSERT_EQ(link.codec().LogIn(step, 0, true), TError::LOGINADMIN) << step;
    }
    EXPECT_EQ(dm.CDSet_Parziali.recNo(), 3);
    EXPECT_EQ(dm.CDSet_Group.recNo(), 2);
    EXPECT_EQ(dm.CDSet_Utenti.recNo(), 17);
    EXPECT_EQ(dm.CDSet_Messaggi.recNo(), 40);
}
