// A serial line of a given speed between the tool and the panel emulator: a relay that opens the
// emulator's terminal as the tool would and offers the tool a pseudo-terminal of its own. Every byte
// takes its 10 bits (start, 8 data, stop) on the line in each direction, as a UART gives it: a byte
// is handed on only once its last bit would have arrived, and the next byte of the same direction
// cannot start before that. Both directions run at once (full duplex). Bytes are counted.
#pragma once

#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <pty.h>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace bench {

class PacedLine
{
  public:
    using Clock = std::chrono::steady_clock;

    explicit PacedLine(int baud) : byteTime_(std::chrono::nanoseconds(10'000'000'000LL / baud)) {}
    ~PacedLine() { Stop(); }
    PacedLine(const PacedLine &) = delete;
    PacedLine &operator=(const PacedLine &) = delete;

    // Opens the emulator's terminal at `panelPath` and a pseudo-terminal for the tool.
    bool Start(const QString &panelPath, std::string *error)
    {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&toolMaster_, &toolSlave_, name, &raw, nullptr) != 0) {
            *error = std::string("openpty: ") + std::strerror(errno);
            return false;
        }
        toolPath_ = QString::fromLocal8Bit(name);
        panel_ = ::open(panelPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (panel_ < 0) {
            *error = "open " + panelPath.toStdString() + ": " + std::strerror(errno);
            return false;
        }
        ::tcsetattr(panel_, TCSANOW, &raw);
        ::fcntl(toolMaster_, F_SETFL, ::fcntl(toolMaster_, F_GETFL) | O_NONBLOCK);
        wake_ = ::eventfd(0, EFD_NONBLOCK);
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    void Stop()
    {
        if (thread_.joinable()) {
            stop_ = true;
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
            thread_.join();
        }
        for (int *fd : {&toolMaster_, &toolSlave_, &panel_, &wake_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    // The tool opens this path as its serial port.
    QString ToolPath() const { return toolPath_; }
    // Bytes carried from the tool to the panel and back.
    long long ToPanel() const { return toPanel_.count; }
    long long ToTool() const { return toTool_.count; }
    void ResetCounts()
    {
        toPanel_.count = 0;
        toTool_.count = 0;
    }

  private:
    struct Direction
    {
        int from = -1;
        int to = -1;
        std::deque<std::pair<Clock::time_point, uint8_t>> queue; // byte and when its stop bit is in
        Clock::time_point lineFree{};
        std::atomic<long long> count{0};

        void Take(uint8_t byte, Clock::time_point now, Clock::duration byteTime)
        {
            const Clock::time_point start = std::max(now, lineFree);
            lineFree = start + byteTime;
            queue.emplace_back(lineFree, byte);
        }
        // Hands on every byte that has arrived by `now`.
        void Deliver(Clock::time_point now)
        {
            uint8_t out[512];
            std::size_t n = 0;
            while (!queue.empty() && queue.front().first <= now && n < sizeof out) {
                out[n++] = queue.front().second;
                queue.pop_front();
            }
            std::size_t done = 0;
            while (done < n) {
                const ssize_t w = ::write(to, out + done, n - done);
                if (w > 0) {
                    done += std::size_t(w);
                } else if (w < 0 && errno == EAGAIN) {
                    pollfd p{to, POLLOUT, 0};
                    ::poll(&p, 1, 10);
                } else {
                    break;
                }
            }
            count += static_cast<long long>(done);
        }
    };

    void Run()
    {
        toPanel_.from = toolMaster_;
        toPanel_.to = panel_;
        toTool_.from = panel_;
        toTool_.to = toolMaster_;
        Direction *directions[2] = {&toPanel_, &toTool_};
        while (!stop_) {
            Clock::time_point next = Clock::now() + std::chrono::milliseconds(100);
            for (Direction *d : directions)
                if (!d->queue.empty()) next = std::min(next, d->queue.front().first);
            const auto wait = std::max(Clock::duration::zero(), next - Clock::now());
            const timespec ts{
                static_cast<time_t>(wait / std::chrono::seconds(1)),
                static_cast<long>((wait % std::chrono::seconds(1)) / std::chrono::nanoseconds(1))};
            pollfd fds[3] = {{toolMaster_, POLLIN, 0}, {panel_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (::ppoll(fds, 3, &ts, nullptr) < 0 && errno != EINTR) return;
            const Clock::time_point now = Clock::now();
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                uint8_t buf[512];
                for (;;) {
                    const ssize_t n = ::read(directions[i]->from, buf, sizeof buf);
                    if (n <= 0) break;
                    for (ssize_t k = 0; k < n; ++k)
                        directions[i]->Take(buf[k], now, byteTime_);
                }
            }
            for (Direction *d : directions)
                d->Deliver(Clock::now());
        }
    }

    Clock::duration byteTime_;
    int toolMaster_ = -1;
    int toolSlave_ = -1;
    int panel_ = -1;
    int wake_ = -1;
    QString toolPath_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    Direction toPanel_;
    Direction toTool_;
};

} // namespace bench
