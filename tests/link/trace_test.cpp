/*
 * Pins the text that link frames become in the byte trace, down to the spacing of each label.
 * StampLines returns the lines, while stamp hands them to a RecordingTrace sink that also counts
 * how often it was shown. A mask from DefaultTraceMask turns chosen bytes into asterisks, which is
 * how the login code stays out of the trace.
 */
#include "emulator/hexbytes.h"
#include "emulator/recordingtrace.h"
#include "link/frame.h"
#include "link/trace.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::Hex;
using emu::RecordingTrace;

TEST(FrameTrace, DumpOfTheLiveStatusRequest)
{
    const QStringList expected{
        "------------------------------- TX ----------------------------------",
        "STX:                Array[0]   Hex:  02       Dec:  2         ascii: \x02",
        "ADDRESS:       Array[1]   Hex:  00       Dec:  0         asci: " + QString(QChar(0)),
        "DATALENGTH: Array[2]   Hex:  01       Dec:  1         asci: \x01",
        "COMMAND1:   Array[3]   Hex:  00       Dec:  0         asci: " + QString(QChar(0)),
        "COMMAND2:   Array[4]   Hex:  01       Dec:  1         asci: \x01",
        "DATA:              Array[5]   Hex:  00       Dec:  0         asci: " + QString(QChar(0)),
        "CHKSUM:         Array[6]   Hex:  14       Dec:  20         asci: \x14",
        "ENDTX:            Array[7]   Hex:  03       Dec:  3         asci: \x03",
        "------  byte: 8--------",
    };
    RecordingTrace sink;
    stamp(sink, Hex("02 00 01 00 01 00 14 03"), kStampTx);
    EXPECT_EQ(sink.lines, expected);
    // One show covers the whole frame, not one for each line.
    EXPECT_EQ(sink.shown, 1);
}

TEST(FrameTrace, HeadersCutRunsAndNothing)
{
    const auto rx = StampLines(Hex("02 41 03"), kStampRx);
    // One header, three byte lines and the count. Labels at the tail go by distance from the end:
    // 41 at index 1 is next to last, so it is CHKSUM and not ADDRESS.
    ASSERT_EQ(rx.size(), 5);
    EXPECT_EQ(rx[0], "------------------------------- RX ----------------------------------");
    EXPECT_TRUE(rx[1].startsWith("STX:                Array[0]"));
    EXPECT_EQ(rx[2], "CHKSUM:         Array[1]   Hex:  41       Dec:  65         asci: A");
    EXPECT_TRUE(rx[3].startsWith("ENDTX:            Array[2]"));
    EXPECT_EQ(rx[4], "------  byte: 3--------");

    // Any other colour gives no header; a single byte has no checksum place.
    const auto one = StampLines(Hex("02"), 7);
    ASSERT_EQ(one.size(), 2);
    // The lone byte is both first and last, and the end label wins over STX.
    EXPECT_TRUE(one[0].startsWith("ENDTX:            Array[0]"));

    RecordingTrace sink;
    stamp(sink, {}, kStampRx);
    EXPECT_EQ(sink.lines, QStringList{"---------- No byte receive ------------"});
    EXPECT_EQ(sink.shown, 0);
}

TEST(FrameTrace, LoginCodeNeverShows)
{
    const auto frame = BuildFrame(Hex("31 32 33 34 35 36"), 0, 0, false);
    // Six code bytes sit at indexes 5 to 10, which puts the checksum at 11.
    const auto lines = StampLines(frame, kStampTx, DefaultTraceMask(0, 0, false)).join(u'\n');
    for (const char *secret : {"Hex:  31", "Dec:  49", "asci: 1", "Hex:  36"})
        EXPECT_FALSE(lines.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(lines.contains("DATA:              Array[5]   Hex:  **       Dec:  **         asci: *"));
    // The checksum is a sum over the code: it is masked with it.
    EXPECT_TRUE(lines.contains("CHKSUM:         Array[11]   Hex:  **       Dec:  **         asci: *"))
        << lines.toStdString();
    // The header bytes and the status reply stay readable.
    EXPECT_TRUE(lines.contains("DATALENGTH: Array[2]   Hex:  06"));
    EXPECT_TRUE(DefaultTraceMask(0, 0, true).none());
    EXPECT_TRUE(DefaultTraceMask(28, 3, true).all());
    EXPECT_TRUE(DefaultTraceMask(28, 3, false).all());
    EXPECT_TRUE(DefaultTraceMask(24, 0, false).none());
}

TEST(FrameTrace, ChecksumLine)
{
    EXPECT_EQ(ChecksumLine(0x0A), QStringLiteral("CHKSUM Calcolato: 0A"));
    EXPECT_EQ(ChecksumLine(0x0A, true), QStringLiteral("CHKSUM Calcolato: **"));
}
