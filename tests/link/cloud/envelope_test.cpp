/*
 * Checks the cloud message format without any socket. A panel frame is placed in an envelope of
 * fixed size, encoded as base64 text, decoded and extracted again, and the check word, the size
 * limits and the refusals are tested on the way. The credential text for the login is checked by
 * its value and its length. The last group feeds messages one at a time to the assembler, which
 * joins two halves into an envelope and gives up a frame only when the envelope is complete. A
 * half stays held between calls, so the order of the messages matters.
 */
#include "emulator/hexbytes.h"
#include "link/cloud/envelope.h"
#include "link/cloud/replyassembler.h"
#include "link/frame.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::Hex;
using emu::HexText;

namespace {

// Makes a deep copy, so the result stays valid after the temporary envelope it was built from is
// gone.
QByteArray Bytes(std::span<const uint8_t> b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

} // namespace

TEST(CloudEnvelope, LiveStatusRequestOfPartZero)
{
    const Envelope env = BuildEnvelope(Hex("02 00 01 00 01 00 14 03"));
    // Five envelope bytes come first and the 8-byte frame follows: 5 + 8 = 13.
    EXPECT_EQ(HexText(std::span(env).first(13)), "02 00 FF 00 63 02 00 01 00 01 00 14 03");
    // The space between the end of the frame and the check word is filled with zeros.
    for (int i = 13; i < 260; ++i)
        ASSERT_EQ(env[static_cast<std::size_t>(i)], 0) << i;
    // The first five bytes add up to 356 and the frame to 27, together 383 = 0x017F. The word is
    // stored high byte first, followed by the closing 03.
    EXPECT_EQ(HexText(std::span(env).last(3)), "01 7F 03"); // the byte sum 383
    // The sum leaves out the last three bytes, so running it over a finished envelope gives the
    // stored word again.
    EXPECT_EQ(CalchekWord(env), 0x017F);
}

TEST(CloudEnvelope, EveryDataLengthGivesOneSizeAndTheFrameBack)
{
    for (int n = 0; n <= kMaxRequestData; ++n) {
        const std::vector<uint8_t> data(static_cast<std::size_t>(n), 0xA5);
        const auto frame = BuildFrame(data, 11, 3, true);
        const Envelope env = BuildEnvelope(frame);
        const QByteArray text = EncodeBase64Block(env);
        // The 263 bytes are 88 groups of three, the last one padded, so the text has 4 x 88 = 352
        // characters whatever the data length.
        ASSERT_EQ(text.size(), kEnvelopeText) << n;
        const auto decoded = DecodeBase64Block(text);
        ASSERT_TRUE(decoded) << n;
        ASSERT_EQ(decoded->size(), kEnvelopeSize);
        // Filled with a value that is neither the data nor the padding, so bytes that were not
        // copied show up in the comparison.
        std::vector<uint8_t> out(kRxBufferSize, 0xEE);
        const int got =
            ExtractFrame(std::span(reinterpret_cast<const uint8_t *>(decoded->constData()), 263), out);
        // A frame has five bytes before its data and two after it.
        ASSERT_EQ(got, n + 7);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + got), frame);
        uint16_t sum = 0;
        for (int i = 0; i < 260; ++i)
            sum = static_cast<uint16_t>(sum + env[static_cast<std::size_t>(i)]);
        EXPECT_EQ(env[260], sum >> 8);
        EXPECT_EQ(env[261], sum & 0xFF);
    }
}

TEST(CloudEnvelope, CheckWordCoversAllButTheLastThreeBytes)
{
    EXPECT_EQ(CalchekWord(Hex("01 02 03 FF FF FF")), 6);
    EXPECT_EQ(CalchekWord(Hex("FF FF FF")), 0);
    // Input shorter than the three skipped bytes gives 0; the length must not be allowed to go
    // below zero.
    EXPECT_EQ(CalchekWord(Hex("")), 0);
    const std::vector<uint8_t> big(1000, 0xFF); // kept to 16 bits
    // 997 x 255 = 254235, which leaves 57627 in 16 bits.
    EXPECT_EQ(CalchekWord(big), static_cast<uint16_t>(997 * 0xFF));
}

TEST(CloudEnvelope, ExtractionTakesOnlyAFrameOfSevenToSeventyTwoBytes)
{
    struct Case
    {
        int dataLength;
        int bufferSize;
        std::size_t envelopeSize;
        int expected;
    };
    const Case cases[] = {
        {0, 72, 263, 7},   {65, 72, 263, 72}, {66, 72, 263, 0},
        {255, 72, 263, 0}, {10, 16, 263, 0}, // does not fit the buffer
        {10, 72, 262, 0},  {10, 72, 264, 0},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> env(c.envelopeSize, 0x11);
        // Byte 7 is the frame's length byte: five envelope bytes, then index 2 of the frame. The
        // other bytes are plain filler without a valid check word, so extraction goes by the sizes
        // alone.
        env[7] = static_cast<uint8_t>(c.dataLength);
        std::vector<uint8_t> out(static_cast<std::size_t>(c.bufferSize), 0);
        // 65 + 7 = 72 is the largest frame taken, and 66 gives 73 and is refused. With 10 data
        // bytes the frame needs 17, one more than a buffer of 16. Refusal is reported as 0.
        EXPECT_EQ(ExtractFrame(env, out), c.expected)
            << c.dataLength << " " << c.bufferSize << " " << c.envelopeSize;
    }
}

TEST(CloudBase64, VectorsAndRefusals)
{
    EXPECT_EQ(EncodeBase64Block(Hex("61 62 63")), "YWJj");
    EXPECT_EQ(EncodeBase64Block(Hex("61 62")), "YWI=");
    EXPECT_EQ(EncodeBase64Block(Hex("61")), "YQ==");
    EXPECT_EQ(EncodeBase64Block(Hex("")), "");

    struct Case
    {
        const char *text;
        bool accepted;
        const char *bytes;
    };
    // Accepted but empty differs from refused. An incomplete last group is ignored only if its
    // characters belong to the alphabet: the stray Z passes, the line break in the same place does
    // not.
    const Case cases[] = {
        {"YWJj", true, "abc"},
        {"YWI=", true, "ab"},
        {"YQ==", true, "a"},
        {"YWJ", true, ""},      // fewer than four characters give nothing
        {"YWJjZ", true, "abc"}, // characters past the last complete group are ignored
        {"", true, ""},
        {"YW Jj", false, ""},  // a space
        {"YWJj\n", false, ""}, // a line break
        {"YW-j", false, ""},   // the URL alphabet is not ours
        {"Y===", false, ""},
        {"=WJj", false, ""},
        {"YQ=j", false, ""},     // '=' in third place needs '=' in fourth
        {"YQ==YWJj", false, ""}, // nothing after a padded group
        {"central is null", false, ""},
        {"YWJj\xC3\xA9", false, ""},
    };
    for (const Case &c : cases) {
        const auto decoded = DecodeBase64Block(QByteArrayView(c.text));
        ASSERT_EQ(decoded.has_value(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(*decoded, QByteArray(c.bytes)) << c.text;
        }
    }
}

TEST(CloudCredentials, BasicAuthenticationValue)
{
    EXPECT_EQ(ConvUserPasswor("123456", "654321"), "ADLIQmEgAKUQMUD2QWxOZnS4UNDAQuJzWDJDOC==");
    // Two credentials of six characters and the separator make 13 characters; at two bytes each
    // plus two at the end that is 28 bytes, or 40 characters of base64.
    EXPECT_EQ(QByteArray::fromBase64(ConvUserPasswor("123456", "654321")).size(), 28);
    EXPECT_EQ(ConvUserPasswor("123456", "654321").size(), 40);
    EXPECT_EQ(ConvUserPasswor("", ""), "ADoAAA==");
    // At most 62 characters of credential text: 126 bytes.
    EXPECT_EQ(QByteArray::fromBase64(ConvUserPasswor(QString(40, u'1'), QString(40, u'2'))).size(), 126);
}

// ---- Reply assembly, message by message

namespace {

struct Assembly : ::testing::Test
{
    std::vector<uint8_t> frame = BuildFrame(Hex("10 20 30 40"), 5, 2, false);
    // Built from the member above, so the order of declaration matters.
    QByteArray env = Bytes(BuildEnvelope(frame));
    ReplyAssembler a;

    static QByteArray B64(const QByteArray &bytes) { return bytes.toBase64(); }
};

} // namespace

TEST_F(Assembly, WholeAndSplitRepliesComplete)
{
    EXPECT_EQ(a.Feed(B64(env)), ReplyAssembler::Result::Reply);
    EXPECT_EQ(a.Frame(), frame);
    EXPECT_FALSE(a.HoldsHalf());

    a.Clear();
    // The envelope is cut into 131 and 132 bytes. The first half alone gives no result but is
    // kept.
    EXPECT_EQ(a.Feed(B64(env.left(131))), ReplyAssembler::Result::None);
    EXPECT_TRUE(a.HoldsHalf());
    EXPECT_EQ(a.Feed(B64(env.mid(131))), ReplyAssembler::Result::Reply);
    EXPECT_EQ(a.Envelope(), env);
    EXPECT_EQ(a.Frame(), frame);
    EXPECT_FALSE(a.HoldsHalf());
}

TEST_F(Assembly, StrayShortMessageNeverShiftsTheNextReply)
{
    EXPECT_EQ(a.Feed(B64(QByteArray(9, 'x'))), ReplyAssembler::Result::None);
    EXPECT_EQ(a.Feed(B64(env.left(131))), ReplyAssembler::Result::None); // 9 + 131: not joined
    // The 131 bytes took the place of the stray 9, so 131 + 132 = 263 completes the envelope.
    EXPECT_EQ(a.Feed(B64(env.mid(131))), ReplyAssembler::Result::Reply);
    EXPECT_EQ(a.Frame(), frame);
}

TEST_F(Assembly, HalvesThatDoNotTotalAnEnvelopeAreDropped)
{
    EXPECT_EQ(a.Feed(B64(env.left(100))), ReplyAssembler::Result::None);
    // 100 + 100 is not 263, so the newer piece replaces the held one.
    EXPECT_EQ(a.Feed(B64(env.mid(100, 100))), ReplyAssembler::Result::None);
    EXPECT_EQ(a.Feed(B64(env.mid(200))), ReplyAssembler::Result::None); // 100 + 63
    EXPECT_TRUE(a.Frame().empty());
    // Longer than an envelope, or no base64: dropped, the held half stays.
    EXPECT_EQ(a.Feed(B64(env + "x")), ReplyAssembler::Result::None);
    EXPECT_EQ(a.Feed("not base64!"), ReplyAssembler::Result::None);
    // A held half goes with Clear (the next request).
    a.Clear();
    EXPECT_FALSE(a.HoldsHalf());
    EXPECT_EQ(a.Feed(B64(env.mid(131))), ReplyAssembler::Result::None);
}

TEST_F(Assembly, CentralIsNullIsRecognisedBeforeDecodingAndDropsTheHalf)
{
    EXPECT_EQ(a.Feed(B64(env.left(131))), ReplyAssembler::Result::None);
    // The text contains spaces and would be refused as base64, so it has to be compared before
    // decoding or the caller would see no result at all.
    EXPECT_EQ(a.Feed("central is null"), ReplyAssembler::Result::CentralIsNull);
    EXPECT_FALSE(a.HoldsHalf());
    EXPECT_TRUE(a.Frame().empty());
}

TEST_F(Assembly, AnEnvelopeNamingNoFrameCompletesNothing)
{
    QByteArray bad = env;
    // The length byte now asks for a frame of 200 + 7 = 207 bytes, far above the limit of 72,
    // although the envelope has the right size.
    bad[7] = char(200);
    EXPECT_EQ(a.Feed(B64(bad)), ReplyAssembler::Result::None);
    EXPECT_TRUE(a.Frame().empty());
}
