/*
 * Checks the byte layout, checksum and recognition of link frames, and how much reply data is
 * copied out of one. Table rows go through BuildFrame and are compared as hex text, then handed to
 * IsFrame and CalchekByte, so builder and recogniser must agree. The later tests feed hand-made
 * runs to the recognisers and the copy routine, and the last one pins the numeric values of
 * TError.
 */
#include "emulator/hexbytes.h"
#include "link/frame.h"
#include "link/terror.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::Hex;
using emu::HexText;

namespace {

struct FrameCase
{
    const char *name;
    std::string data;
    uint16_t command;
    uint8_t part;
    bool write;
    std::string frame;
};

// In these rows the frame is 02, 00, the data length, the part index with bit 7 set for a write,
// the command's low byte, the data, the checksum and 03. The checksum depends on position: raising
// the part from 0 to 2 moves it from 14 to 24, while raising the command from 1 to 3 moves it from
// 14 to 1C.
const FrameCase kFrames[] = {
    {"live status part 0", "00", 1, 0, false, "02 00 01 00 01 00 14 03"},
    {"zone types part 0", "00", 3, 0, false, "02 00 01 00 03 00 1C 03"},
    {"live status part 2", "00", 1, 2, false, "02 00 01 02 01 00 24 03"},
    {"status accepted", "00", 0, 0, false, "02 00 01 00 00 00 10 03"},
    {"status remote disabled", "82", 0, 0, false, "02 00 01 00 00 82 14 03"},
    {"write sets bit 7", "01 02 03 04", 3, 1, true, "02 00 04 81 03 01 02 03 04 54 03"},
    {"direction bit drops out of the sum", "00", 1, 0, true, "02 00 01 80 01 00 14 03"},
    {"empty data", "", 5, 0, false, "02 00 00 00 05 4A 03"},
    {"login with a four-digit code", "31 32 33 34 00 00", 0, 0, false,
     "02 00 06 00 00 31 32 33 34 00 00 58 03"},
    {"high command byte joins COMMAND1", "00", 0x0102, 4, false, "02 00 01 05 02 00 40 03"},
};

class GoldenFrame : public ::testing::TestWithParam<FrameCase>
{
};

} // namespace

TEST_P(GoldenFrame, BuildsTheExactBytesAndIsRecognised)
{
    const FrameCase &c = GetParam();
    const auto data = Hex(c.data);
    const auto frame = BuildFrame(data, c.command, c.part, c.write);
    EXPECT_EQ(HexText(frame), c.frame);
    EXPECT_EQ(frame.size(), data.size() + 7);
    EXPECT_TRUE(IsFrame(frame));
    EXPECT_EQ(CalchekByte(frame), frame[frame.size() - 2]);
    EXPECT_LE(frame[frame.size() - 2], 0x7F);
}

// gtest accepts only letters, digits and underscores in these names and needs them unique, so
// "empty data" becomes empty_data; two case names that differ just in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrame, ::testing::ValuesIn(kFrames), [](const auto &info) {
    std::string n = info.param.name;
    for (char &ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(Checksum, CoversEverythingButTheLastTwoBytes)
{
    // The two trailing places are not summed, whatever they hold.
    EXPECT_EQ(CalchekByte(Hex("61 62 63 00 00")), 0x58);
    EXPECT_EQ(CalchekByte(Hex("61 62 63 FF FF")), 0x58);
    EXPECT_EQ(CalchekByte(Hex("FF FF")), 0x00);
    EXPECT_EQ(CalchekByte(Hex("")), 0x00);
    // A longest write: 64 data bytes with a part index of 75.
    std::vector<uint8_t> data(64, 0xFF);
    const auto frame = BuildFrame(data, 62, 75, true);
    EXPECT_EQ(frame[3], 0xCB);
    EXPECT_TRUE(IsFrame(frame));
}

TEST(Recognition, RefusesRunsThatAreNotFrames)
{
    const struct
    {
        const char *why;
        std::string bytes;
    } refused[] = {
        {"wrong start byte", "03 00 01 00 01 00 14 03"},
        {"wrong end byte", "02 00 01 00 01 00 14 02"},
        {"wrong checksum", "02 00 01 00 01 00 15 03"},
        {"checksum with bit 7", "02 00 01 00 01 00 94 03"},
        {"cut reply", "02 00 01 00"},
        {"three bytes", "02 04 03"},
        {"two bytes", "02 03"},
        {"one byte", "02"},
        {"nothing", ""},
    };
    for (const auto &r : refused) {
        auto bytes = Hex(r.bytes);
        EXPECT_FALSE(IsFrame(bytes)) << r.why;
    }
    // Runs of under 7 bytes whose checksum place happens to match are refused as well.
    for (std::size_t n = 3; n < 7; ++n) {
        std::vector<uint8_t> run(n, 0);
        run[0] = STX;
        run[n - 1] = ENDTX;
        run[n - 2] = CalchekByte(run);
        EXPECT_FALSE(IsFrame(run)) << n << " bytes";
        run.insert(run.begin() + 1, static_cast<uint8_t>(7 - n), 0);
        // The zeros went in behind STX, so the last two places are still checksum and end byte.
        // For n = 3, four zeros give 7 bytes, the size of a frame without data.
        run[run.size() - 2] = CalchekByte(run);
        EXPECT_TRUE(IsFrame(run)) << "padded to 7 bytes";
    }
}

TEST(Recognition, StatusReplyIsEightBytesWithCommand2Zero)
{
    EXPECT_TRUE(IsStatusReply(Hex("02 00 01 00 00 82 14 03")));
    EXPECT_FALSE(IsStatusReply(Hex("02 00 01 00 01 00 14 03"))); // COMMAND2 1: data
    // Command and part are 0 here, but two data bytes make it 9 bytes long.
    EXPECT_FALSE(IsStatusReply(BuildFrame(Hex("00 00"), 0, 0, false)));
}

TEST(ReplyData, CopyIsBoundedByLengthReceivedAndArea)
{
    std::array<uint8_t, kReplyDataSize> reply;
    reply.fill(0xEE);

    // 20 DATA bytes: the rest of the area reads 0.
    std::vector<uint8_t> data(20);
    for (int i = 0; i < 20; ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(CopyReplyData(BuildFrame(data, 3, 0, false), reply), 20);
    EXPECT_EQ(reply[19], 20);
    for (int i = 20; i < kReplyDataSize; ++i)
        ASSERT_EQ(reply[i], 0) << i;

    // DATALENGTH claims 200 bytes but only 10 came: only those 10 are taken.
    auto liar = BuildFrame(std::vector<uint8_t>(10, 0x55), 3, 0, false);
    liar[2] = 200;
    // The length byte lies inside the summed range, so the checksum is taken again to keep the run
    // a frame for IsFrame.
    liar[liar.size() - 2] = CalchekByte(liar);
    ASSERT_TRUE(IsFrame(liar));
    reply.fill(0xEE);
    EXPECT_EQ(ReplyDataCount(liar), 10);
    EXPECT_EQ(CopyReplyData(liar, reply), 10);
    EXPECT_EQ(reply[9], 0x55);
    EXPECT_EQ(reply[10], 0);

    // A 72-byte run with a DATALENGTH of 255: 65 bytes, never beyond the run or the area.
    std::vector<uint8_t> big(72, 0x11);
    big[2] = 255;
    // 72 bytes less the 7 of framing leave 65. The run has neither start nor end byte, so the
    // count does not rest on IsFrame.
    EXPECT_EQ(ReplyDataCount(big), 65);
    EXPECT_EQ(ReplyDataCount(big, 16), 16);
    // Six bytes cannot hold the framing, so the count is 0 although the length byte says 5.
    EXPECT_EQ(ReplyDataCount(Hex("02 00 05 00 03 00")), 0);
}

TEST(TErrorOrdinals, AreFixed)
{
    const TError all[] = {TError::LOGINADMIN,     TError::LOGINUSER,     TError::LOGOUT,
                          TError::LOGTIMEOUT,     TError::SENDOK,        TError::SENDFAULT,
                          TError::DATACORRUPT,    TError::USER_KEYBOARD, TError::TELENABLE,
                          TError::INVALID_PACKET, TError::REPLY};
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(static_cast<int>(all[i]), i) << TErrorName(all[i]);
}
