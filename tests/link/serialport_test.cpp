#include "platform/clock.h"
#include "platform/serialport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

using platform::TBlockSerial;

namespace {

// A bare pseudo-terminal: the test plays the far end on the master side.
class Pty : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
        path = QString::fromLocal8Bit(name);
    }
    void TearDown() override
    {
        ::close(master);
        ::close(slave);
    }
    void Write(const std::vector<uint8_t> &bytes)
    {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::vector<uint8_t> ReadMaster(std::size_t n)
    {
        std::vector<uint8_t> out(n);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(master, out.data() + got, n - got);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        out.resize(got);
        return out;
    }

    // Waits until the tool's side of the terminal holds `n` unread bytes in the driver.
    bool WaitQueued(int n)
    {
        for (int i = 0; i < 2000; ++i) {
            int queued = 0;
            if (::ioctl(slave, FIONREAD, &queued) == 0 && queued >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    int master = -1;
    int slave = -1;
    QString path;
};

} // namespace

TEST_F(Pty, OpensSendsAndCollectsForTheWholeTimeout)
{
    TBlockSerial port;
    port.Connect(path);
    ASSERT_TRUE(port.IsOpen()) << port.LastErrorDesc().toStdString();
    port.Config(19200, 8, 'N', 1, false, false);
    port.SetSizeRecvBuffer(128);
    EXPECT_EQ(port.LastError(), 0) << port.LastErrorDesc().toStdString();

    const uint8_t request[] = {0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x14, 0x03};
    EXPECT_EQ(port.SendBuffer(request, 8), 8);
    EXPECT_EQ(ReadMaster(8), std::vector<uint8_t>(request, request + 8));

    // The reply comes in two pieces within one window: both are collected.
    std::thread peer([&] {
        Write({0x02, 0x00, 0x01});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Write({0x00, 0x00, 0x00, 0x10, 0x03});
    });
    uint8_t rx[72] = {};
    const int n = port.RecvBufferEx(rx, 72, 300);
    peer.join();
    EXPECT_EQ(n, 8);
    EXPECT_EQ(rx[7], 0x03);

    // Nothing arriving: the call returns 0 after its time-out (a lower bound only).
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(port.RecvBufferEx(rx, 72, 30), 0);
    EXPECT_GE(t.elapsed(), 29);

    // No more than asked for is taken.
    Write({1, 2, 3, 4, 5});
    EXPECT_EQ(port.RecvBufferEx(rx, 3, 200), 3);
    EXPECT_EQ(port.RecvBufferEx(rx, 72, 30), 2);
    EXPECT_EQ(rx[1], 5);

    port.CloseSocket();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.SendBuffer(request, 8), 0);
    EXPECT_EQ(port.RecvBufferEx(rx, 72, 10), 0);
}

TEST_F(Pty, PurgeDropsInputThatArrivedEarlier)
{
    TBlockSerial port;
    port.Connect(path);
    ASSERT_TRUE(port.IsOpen());
    // A late reply: part of it already read into the port's own buffer, more still in the driver.
    Write({0x02, 0x00, 0x01, 0x00, 0x00, 0x82, 0x14, 0x03});
    ASSERT_TRUE(WaitQueued(8));
    uint8_t rx[72] = {};
    ASSERT_EQ(port.RecvBufferEx(rx, 2, 500), 2);
    Write({0x41, 0x42});
    ASSERT_TRUE(WaitQueued(2));
    port.Purge();
    Write({0x43});
    EXPECT_EQ(port.RecvBufferEx(rx, 72, 100), 1);
    EXPECT_EQ(rx[0], 0x43);
}

TEST(SerialPortErrors, AMissingDeviceLeavesAnErrorText)
{
    TBlockSerial port;
    port.Connect(QStringLiteral("/dev/tarnovelle-no-such-port"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.LastError(), 0);
    EXPECT_FALSE(port.LastErrorDesc().isEmpty());
    port.SetSynaError(0);
    EXPECT_EQ(port.LastError(), 0);
    EXPECT_TRUE(port.LastErrorDesc().isEmpty());
}

TEST(ReplyWindow, MeasuredOnTheInjectedClockAcrossTheWrap)
{
    platform::ManualClock clock(0xFFFFFF00u);
    TBlockSerial port(&clock);
    port.SetTimeout_RC();
    clock.Advance(0x100); // wraps to 0
    EXPECT_FALSE(port.GetTimeOut_RC(5000));
    clock.Advance(5000 - 0x100);
    EXPECT_FALSE(port.GetTimeOut_RC(5000)); // exactly 5000: not more than
    clock.Advance(1);
    EXPECT_TRUE(port.GetTimeOut_RC(5000));
    port.SetTimeout_RC();
    EXPECT_FALSE(port.GetTimeOut_RC(5000));
    EXPECT_EQ(platform::TickDiff(5, 0xFFFFFFFBu), 10u);
}
