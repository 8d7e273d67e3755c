// The frame-trace window on real widgets: the link's own dump lines go in as they are, the login
// code never shows, a hidden window receives nothing, a double click clears the list.
#include "ui/linkwindows/tracewindow.h"

#include "emulator/hexbytes.h"
#include "emulator/panelemulator.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/linksettings.h"
#include "link/linkstate.h"
#include "link/trace.h"
#include "ui/support/linkwindows_shot.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A literal's NUL ends the string when it is turned into a QString, so the expected lines for zero
// bytes get their last character from here.
QString Nul()
{
    return QString(QChar(0));
}

} // namespace

TEST(TraceWindow, WindowAndList)
{
    TForm1 w;
    EXPECT_EQ(w.objectName(), "Form1");
    EXPECT_EQ(w.windowTitle(), "Form1");
    EXPECT_EQ(w.size(), QSize(408, 722));
    ASSERT_NE(w.ListBox1(), nullptr);
    EXPECT_EQ(w.ListBox1()->objectName(), "ListBox1");
    EXPECT_EQ(w.findChild<QListWidget *>("ListBox1"), w.ListBox1());
    EXPECT_EQ(Form1, &w);
    EXPECT_FALSE(w.IsTraceVisible());
}

TEST(TraceWindow, ShowsTheDumpOfTheLiveStatusRequest)
{
    TForm1 w;
    // The window itself is the trace sink. Eight bytes give ten lines: the TX header, one line per
    // byte, and the closing line with the count.
    lnk::stamp(w, emu::Hex("02 00 01 00 01 00 14 03"), lnk::kStampTx);
    EXPECT_TRUE(w.isVisible()) << "a dump shows the window";
    const QStringList expected{
        "------------------------------- TX ----------------------------------",
        "STX:                Array[0]   Hex:  02       Dec:  2         ascii: \x02",
        "ADDRESS:       Array[1]   Hex:  00       Dec:  0         asci: " + Nul(),
        "DATALENGTH: Array[2]   Hex:  01       Dec:  1         asci: \x01",
        "COMMAND1:   Array[3]   Hex:  00       Dec:  0         asci: " + Nul(),
        "COMMAND2:   Array[4]   Hex:  01       Dec:  1         asci: \x01",
        "DATA:              Array[5]   Hex:  00       Dec:  0         asci: " + Nul(),
        "CHKSUM:         Array[6]   Hex:  14       Dec:  20         asci: \x14",
        "ENDTX:            Array[7]   Hex:  03       Dec:  3         asci: \x03",
        "------  byte: 8--------",
    };
    // The whole list is compared, so the column spacing, the different label on the STX line and
    // the raw character at each line's end all have to match exactly.
    EXPECT_EQ(w.Lines(), expected);

    // Nothing received: one line, and the window is not brought up for it.
    w.hide();
    lnk::stamp(w, {}, lnk::kStampRx);
    EXPECT_EQ(w.Lines().last(), "---------- No byte receive ------------");
    EXPECT_FALSE(w.isVisible());

    // The list grows until a double click clears it.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // An item view gets its mouse events through its viewport, so the click goes there and not to
    // the list widget.
    QTest::mouseDClick(w.ListBox1()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.ListBox1()->count(), 0);
}

TEST(TraceWindow, LoginCodeIsMasked)
{
    TForm1 w;
    // The six login digits travel as ASCII. The frame puts five bytes before the data and two
    // after it, so six data bytes make 13, and with header and closing line the dump has 15 lines.
    const auto frame = lnk::BuildFrame(emu::Hex("35 32 38 33 37 34"), 0, 0, false);
    lnk::stamp(w, frame, lnk::kStampTx, lnk::DefaultTraceMask(0, 0, false));
    const QStringList lines = w.Lines();
    ASSERT_EQ(lines.size(), 1 + 13 + 1);
    for (int i = 6; i <= 11; ++i)
        EXPECT_EQ(lines[i], "DATA:              Array[" + QString::number(i - 1) +
                                "]   Hex:  **       Dec:  **         asci: *");
    // Searching the joined text also covers the lines outside the data range. 0x35 is decimal 53
    // and the character 5, the first digit of the code; 0x34 is its last digit.
    const QString all = lines.join(u'\n');
    for (const char *secret : {"Hex:  35", "Dec:  53", "asci: 5", "Hex:  34"})
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    // The mask covers the data bytes only; the length before them stays readable.
    EXPECT_EQ(lines[3], "DATALENGTH: Array[2]   Hex:  06       Dec:  6         asci: \x06");
}

// The whole path: the exchange over the panel emulator's terminal dumps into the window.
TEST(TraceWindow, SerialExchangeDumpsRequestAndReply)
{
    emu::PanelEmulator panel;
    std::string error;
    ASSERT_TRUE(panel.Start(&error)) << error;
    panel.SetLoginCode("528374");

    lnk::LinkState state;
    lnk::LinkSettings settings;
    lnk::Exchange exchange(state, settings);
    exchange.SetTiming({2000, 30});
    settings.SetLinkChoice(panel.SlavePath());
    // OpenSerial returns its error text, so an empty string means the port is open.
    ASSERT_EQ(exchange.OpenSerial(), QString());

    TForm1 w;
    exchange.SetTrace(&w);
    const uint8_t code[] = {'5', '2', '8', '3', '7', '4'};

    // Hidden: no lines at all.
    ASSERT_EQ(exchange.ErrorSendData(0, 0, code, false), lnk::TError::SENDOK);
    // The exchange itself succeeded with the trace attached. A direct stamp would have brought the
    // window up, as in the first test, so the exchange path has to respect a hidden window.
    EXPECT_EQ(w.ListBox1()->count(), 0);
    EXPECT_FALSE(w.isVisible());

    w.show();
    ASSERT_EQ(exchange.ErrorSendData(0, 0, code, false), lnk::TError::SENDOK);
    const QStringList lines = w.Lines();
    // The expected lines are built with the same code, arguments and mask as the request, so this
    // compares what the exchange traced with what it should have sent.
    const QStringList expectedTx = lnk::StampLines(lnk::BuildFrame(code, 0, 0, false), lnk::kStampTx,
                                                   lnk::DefaultTraceMask(0, 0, false));
    // Two further lines are needed at the least, because the reply checks below read the first
    // line and the last but one.
    ASSERT_GE(lines.size(), expectedTx.size() + 2);
    EXPECT_EQ(lines.mid(0, expectedTx.size()), expectedTx);
    for (const QString &l : lines)
        EXPECT_FALSE(l.contains("Hex:  35") || l.contains("asci: 5")) << l.toStdString();

    // The reply: its own dump, then the checksum the exchange computed.
    const QStringList rx = lines.mid(expectedTx.size());
    EXPECT_EQ(rx.first(), "------------------------------- RX ----------------------------------");
    EXPECT_EQ(rx.at(rx.size() - 2), "------  byte: " + QString::number(state.RxCount) + "--------");
    const auto received = state.Received();
    // The checksum is computed again from the bytes the exchange kept, so the line in the window
    // has to agree with the stored reply.
    EXPECT_EQ(rx.last(), lnk::ChecksumLine(lnk::CalchekByte(received)));
    EXPECT_TRUE(rx.last().startsWith("CHKSUM Calcolato: "));
    // Header, one line per received byte, closing line and checksum line, with nothing else in
    // between.
    EXPECT_EQ(rx.size(), 1 + state.RxCount + 1 + 1);

    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveLinkWindowScreenshot(w, "Form1").isEmpty());

    // A silent panel: the RX dump says nothing arrived, and no checksum line follows.
    w.ListBox1DblClick();
    exchange.SetTiming({200, 30});
    panel.Inject({emu::FaultKind::Silence});
    EXPECT_EQ(exchange.ErrorSendData(0, 0, code, false), lnk::TError::REPLY);
    // The list was cleared before this exchange. Otherwise the checksum line of the earlier reply
    // would still be there and fail the loop below.
    const QStringList silent = w.Lines();
    EXPECT_EQ(silent.last(), "---------- No byte receive ------------");
    for (const QString &l : silent)
        EXPECT_FALSE(l.startsWith("CHKSUM Calcolato")) << l.toStdString();

    // The window is declared after the exchange and so is destroyed before it; detaching the trace
    // keeps the exchange from holding a pointer to a dead window.
    exchange.SetTrace(nullptr);
}
