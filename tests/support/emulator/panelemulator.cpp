/*
 * Plays the panel's side of the link, over a pseudo-terminal or through direct calls. On the
 * terminal one thread loops in Run: HandleInput cuts the incoming bytes into frames, Process
 * decides the outcome of each, and Serve writes it or parks it in pending_ for FlushDue. Answer
 * and AnswerFrames use the same Process on the caller's thread. mutex_ guards the images,
 * geometry, faults, request log and pending answers, and is released before terminal writes and
 * the log callback. Start opens the descriptors the thread works on, and Stop joins the thread
 * before closing them.
 */
#include "emulator/panelemulator.h"

#include "emulator/livestatusimage.h"

#include "link/codec.h"
#include "link/frame.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace emu {

namespace {

// A request that stops arriving half-way is dropped after this long.
constexpr long long kStaleInputMs = 500;

std::vector<uint8_t> StatusFrame(uint8_t status)
{
    const uint8_t data[] = {status};
    return lnk::BuildFrame(data, 0, 0, false);
}

} // namespace

PanelEmulator::PanelEmulator()
{
    // This goes through SetSection and SetPart, which take the lock themselves; no panel thread
    // exists yet, so the direct writes to panelOwned_ below need none.
    ServeLiveStatus(*this); // an LT560 of the 560 radio series, nothing active
    // The radio devices' signal and battery levels and the older series' supervision times are
    // the panel's own measurements: the tool's zero writes leave them as they are.
    for (int step : {39, 41, 59})
        panelOwned_[step] = true;
}

PanelEmulator::~PanelEmulator()
{
    Stop();
}

long long PanelEmulator::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool PanelEmulator::Start(std::string *error)
{
    if (running_) return true;
    // Raw mode keeps the terminal from echoing or translating bytes, which would corrupt binary
    // frames.
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    // The slave end stays open here too. On Linux the master would otherwise report a hang-up
    // whenever the tool closes its port, and QueuedAtTool needs the descriptor.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        if (error) *error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    wake_ = ::eventfd(0, EFD_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
    {
        // Clearing stop_ lets the emulator start again after a Stop.
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PanelEmulator::Stop()
{
    if (!running_) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Ends a poll in progress, so the join need not wait out the timeout. The lock is already
    // released, because Run takes it to read stop_.
    Wake();
    thread_.join();
    running_ = false;
    ::close(wake_);
    ::close(master_);
    ::close(slave_);
    wake_ = master_ = slave_ = -1;
}

void PanelEmulator::Wake()
{
    // Before Start there is no descriptor, so ReleaseHeld can be called without the terminal.
    if (wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
    }
}

void PanelEmulator::SetLoginCode(const QByteArray &code)
{
    std::lock_guard lock(mutex_);
    // Starting from six zeros pads a short code and drops the rest of an earlier one; bytes past
    // the sixth are ignored.
    loginCode_.assign(6, 0);
    for (int i = 0; i < std::min<int>(6, static_cast<int>(code.size())); ++i)
        loginCode_[i] = static_cast<uint8_t>(code[i]);
}

void PanelEmulator::SetSection(int step, int parts, int partLength)
{
    std::lock_guard lock(mutex_);
    geometry_[step] = {parts, std::clamp(partLength, 0, 65)};
}

void PanelEmulator::SetPartLength(int step, int part, int partLength)
{
    std::lock_guard lock(mutex_);
    partLengths_[{step, part}] = std::clamp(partLength, 0, 65);
}

// Part 0 gives the section's length, and only parts that differ from it get an entry of their own.
// The lock is not taken here because SetSection and SetPartLength each take it, and std::mutex is
// not recursive.
void PanelEmulator::ConfigureFrom(const lnk::CodecRegistry &registry)
{
    for (int step : registry.Steps()) {
        const lnk::SectionCodec *codec = registry.Find(step);
        const int parts = codec->PartCount();
        SetSection(step, parts, codec->PartLength(0));
        for (int p = 1; p < parts; ++p)
            if (codec->PartLength(p) != codec->PartLength(0)) SetPartLength(step, p, codec->PartLength(p));
    }
}

// A part's own length wins over the section's, whichever was set last. NormalAnswer calls this
// with the lock held, so it must not lock; PartLength is the locking variant.
int PanelEmulator::LengthOf(int step, int part) const
{
    if (const auto it = partLengths_.find({step, part}); it != partLengths_.end()) return it->second;
    const auto it = geometry_.find(step);
    return it == geometry_.end() ? kDefaultPartLength : it->second.second;
}

int PanelEmulator::PartLength(int step, int part) const
{
    std::lock_guard lock(mutex_);
    return LengthOf(step, part);
}

int PanelEmulator::PartCount(int step) const
{
    std::lock_guard lock(mutex_);
    const auto it = geometry_.find(step);
    return it == geometry_.end() ? 0 : it->second.first;
}

void PanelEmulator::SetPart(int step, int part, const std::vector<uint8_t> &bytes)
{
    std::lock_guard lock(mutex_);
    // Stored at whatever length is given; NormalAnswer cuts or zero-pads it to the part's length
    // at the first read.
    image_[{step, part}] = bytes;
}

void PanelEmulator::SetPanelOwned(int step, bool owned)
{
    std::lock_guard lock(mutex_);
    panelOwned_[step] = owned;
}

std::vector<Request> PanelEmulator::Refused() const
{
    std::lock_guard lock(mutex_);
    std::vector<Request> refused;
    for (const Request &r : requests_)
        if (!r.refused.empty()) refused.push_back(r);
    return refused;
}

std::vector<uint8_t> PanelEmulator::Part(int step, int part) const
{
    std::lock_guard lock(mutex_);
    const auto it = image_.find({step, part});
    return it == image_.end() ? std::vector<uint8_t>() : it->second;
}

void PanelEmulator::Inject(const Fault &fault)
{
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void PanelEmulator::ClearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void PanelEmulator::ReleaseHeld()
{
    {
        std::lock_guard lock(mutex_);
        // A due time of 0 is already past, so the next FlushDue writes the answer. Delayed answers
        // keep their own time.
        for (Pending &p : pending_)
            if (p.dueMs < 0) p.dueMs = 0;
    }
    Wake();
}

std::vector<Request> PanelEmulator::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void PanelEmulator::ClearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool PanelEmulator::WaitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // Counts the whole log since the last ClearRequests, so it returns at once when enough
    // requests are already there.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

int PanelEmulator::QueuedAtTool() const
{
    int queued = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &queued) != 0) return 0;
    return queued;
}

bool PanelEmulator::WaitAllDelivered(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // An answer under Hold stays in pending_, so without ReleaseHeld this runs into its timeout
    // and returns false.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pending_.empty(); });
}

bool PanelEmulator::WaitQueuedAtTool(int bytes, int timeoutMs) const
{
    const long long until = NowMs() + timeoutMs;
    // The terminal's queue belongs to the kernel and signals no condition variable, so it is
    // sampled every millisecond.
    while (QueuedAtTool() < bytes) {
        if (NowMs() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PanelEmulator::SetRequestLog(std::function<void(const Request &)> log)
{
    std::lock_guard lock(mutex_);
    log_ = std::move(log);
}

void PanelEmulator::Run()
{
    for (;;) {
        int timeout = 100;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            const long long now = NowMs();
            // Shortens the wait to the nearest due time: answers due in 80 and 30 ms bring 100
            // down to 30. Held answers have no time and are skipped; an overdue one gives 0.
            for (const Pending &p : pending_)
                if (p.dueMs >= 0)
                    timeout = static_cast<int>(std::clamp<long long>(p.dueMs - now, 0, timeout));
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int r = ::poll(fds, 2, timeout);
        if (r < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) {
            // Reading resets the event counter; left set, it would make every later poll return at
            // once.
            uint64_t v = 0;
            [[maybe_unused]] ssize_t n = ::read(wake_, &v, sizeof v);
        }
        if (fds[0].revents & POLLIN) HandleInput();
        FlushDue();
    }
}

void PanelEmulator::HandleInput()
{
    uint8_t buf[512];
    // The master is non-blocking, so the loop drains what has arrived and stops when read has
    // nothing more.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        const long long now = NowMs();
        std::vector<std::vector<uint8_t>> frames;
        {
            std::lock_guard lock(mutex_);
            // Only checked when new bytes arrive: an old half frame must not swallow the start of
            // the next request.
            if (!input_.empty() && now - lastInputMs_ > kStaleInputMs) input_.clear();
            lastInputMs_ = now;
            input_.insert(input_.end(), buf, buf + n);
            for (;;) {
                // Drops everything ahead of a start byte, or the whole buffer when there is none,
                // so the parser finds its place again after noise.
                auto stx = std::find(input_.begin(), input_.end(), lnk::STX);
                input_.erase(input_.begin(), stx);
                if (input_.size() < 3) break;
                // The third byte holds the DATA length: 6 means 6 + kFrameOverhead bytes in all. A
                // frame that is not complete stays in input_ for the next read. Checksum and end
                // byte are left to Process, so a damaged frame is still logged and answered.
                const std::size_t total = std::size_t(input_[2]) + lnk::kFrameOverhead;
                if (input_.size() < total) break;
                frames.emplace_back(input_.begin(), input_.begin() + static_cast<long>(total));
                input_.erase(input_.begin(), input_.begin() + static_cast<long>(total));
            }
        }
        // Served after the lock is released, since Process takes it again.
        for (const auto &frame : frames)
            Serve(frame);
    }
}

// The first matching fault in order of injection wins. It is copied out before its count drops, as
// the last use erases it; a count of -1 is not decremented and stays. The caller holds the lock.
bool PanelEmulator::TakeFault(int step, int part, Fault &out)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->step >= 0 && it->step != step) continue;
        if (it->part >= 0 && it->part != part) continue;
        out = *it;
        if (it->count > 0 && --it->count == 0) faults_.erase(it);
        return true;
    }
    return false;
}

// Called by Process with the lock held and refusal_ cleared. Validity comes first, then the login,
// which is a read of step 0; anything else reads or writes the image.
std::vector<uint8_t> PanelEmulator::NormalAnswer(const Request &req)
{
    if (!req.valid) return StatusFrame(lnk::kStatusInvalidPacket);
    if (req.Step() == 0 && !req.IsWrite()) {
        std::vector<uint8_t> code(6, 0);
        std::copy_n(req.data.begin(), std::min<std::size_t>(6, req.data.size()), code.begin());
        // The size test matters because the copy is zero-padded: a shorter code would otherwise
        // match a stored code that ends in zeros.
        return StatusFrame(code == loginCode_ && req.data.size() == 6 ? lnk::kStatusAccepted
                                                                      : lnk::kStatusLoggedOut);
    }
    // The event log names its block in DATA; every other section in COMMAND1.
    const int part = req.Step() == 50 ? (req.data.empty() ? 0 : req.data[0]) : req.Part();
    const int length = LengthOf(req.Step(), part);
    if (req.IsWrite()) {
        const int step = req.Step();
        // A section that was never told its geometry passes the part and length tests, so tests
        // can write to it without setup.
        const auto told = geometry_.find(step);
        if (step == 1 || step == 38 || step == 50 || step == 58)
            refusal_ = "step " + std::to_string(step) + " is only ever read";
        else if (told != geometry_.end() && part >= told->second.first)
            refusal_ = "part " + std::to_string(part) + " is outside step " + std::to_string(step);
        else if (told != geometry_.end() && static_cast<int>(req.data.size()) != length)
            refusal_ = "step " + std::to_string(step) + " part " + std::to_string(part) + " takes " +
                       std::to_string(length) + " bytes, not " + std::to_string(req.data.size());
        if (!refusal_.empty()) return StatusFrame(lnk::kStatusInvalidPacket);
        // The entry is made before the panel-owned test, so even an ignored write of zeros leaves
        // a zeroed image behind.
        auto &stored = image_[{step, part}];
        stored.resize(static_cast<std::size_t>(length), 0);
        const bool zeros = std::all_of(req.data.begin(), req.data.end(), [](uint8_t b) { return b == 0; });
        // Only a part made up wholly of zeros is ignored; a single nonzero byte makes the whole
        // write count.
        if (zeros && panelOwned_[step]) return StatusFrame(lnk::kStatusAccepted);
        // With no told geometry DATA may be shorter than the part; the bytes after it then keep
        // their earlier values.
        std::copy_n(req.data.begin(), std::min(req.data.size(), stored.size()), stored.begin());
        return StatusFrame(lnk::kStatusAccepted);
    }
    // A part nobody has set or written is created here and reads as zeros.
    auto &stored = image_[{req.Step(), part}];
    stored.resize(static_cast<std::size_t>(length), 0);
    auto reply = lnk::BuildFrame(stored, req.command2, 0, false);
    reply[lnk::kOffCommand1] = req.command1; // echo as received
    // The command byte was patched after the frame was built, so the checksum, second from the
    // end, is computed again.
    reply[reply.size() - 2] = lnk::CalchekByte(reply);
    return reply;
}

PanelEmulator::Outcome PanelEmulator::Process(const std::vector<uint8_t> &raw)
{
    Request req;
    req.raw = raw;
    // Anything shorter than an empty frame keeps zero commands and no data, which avoids reading
    // past its end; it is still logged, as invalid.
    if (raw.size() >= static_cast<std::size_t>(lnk::kFrameOverhead)) {
        req.command1 = raw[lnk::kOffCommand1];
        req.command2 = raw[lnk::kOffCommand2];
        req.data.assign(raw.begin() + lnk::kOffData, raw.end() - 2);
    }
    req.valid = lnk::IsFrame(raw);

    Outcome out;
    std::function<void(const Request &)> log;
    {
        // One lock covers logging, fault choice and image access, so a request on the terminal
        // thread and one from Answer cannot mix, and refusal_ and requests_.back() belong to this
        // request.
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
        // Copied so that it can run after the unlock; a callback may then call the panel's locking
        // methods.
        log = log_;
        Fault fault;
        // The event log names its block in DATA; every other section in COMMAND1.
        const int part = req.Step() == 50 ? (req.data.empty() ? 0 : req.data[0]) : req.Part();
        // Taken before the answer is built, so refused, invalid and login requests use up faults
        // too.
        const bool faulty = TakeFault(req.Step(), part, fault);
        refusal_.clear();
        out.answer = NormalAnswer(req); // a write is stored whatever the answer
        if (!refusal_.empty()) requests_.back().refused = refusal_;
        if (faulty) {
            switch (fault.kind) {
            case FaultKind::Silence:
                out.silent = true;
                break;
            case FaultKind::BadChecksum:
                // Flipping one bit always gives a value different from the right one.
                out.answer[out.answer.size() - 2] ^= 0x01;
                break;
            case FaultKind::CutReply:
                out.answer.resize(std::clamp<std::size_t>(fault.keepBytes, 0, out.answer.size()));
                break;
            case FaultKind::LateReply:
                out.dueMs = NowMs() + fault.delayMs;
                break;
            case FaultKind::Hold:
                out.dueMs = -1;
                break;
            case FaultKind::WrongEcho: {
                std::vector<uint8_t> data(out.answer.begin() + lnk::kOffData, out.answer.end() - 2);
                if (data.empty()) data.push_back(0);
                // Step 39 part 3 is answered as step 40 part 4. The remainders wrap step 62 to 0
                // and part 127 to 0, so the echo stays in range and differs from the request.
                out.answer = lnk::BuildFrame(data, static_cast<uint16_t>((req.command2 + 1) % 63),
                                             static_cast<uint8_t>((req.Part() + 1) & 0x7F), false);
                break;
            }
            case FaultKind::Status:
                out.answer = StatusFrame(fault.status);
                break;
            case FaultKind::ShortReply: {
                if (out.answer.size() < 8) break; // a status answer stays as it is
                std::vector<uint8_t> data(out.answer.begin() + lnk::kOffData, out.answer.end() - 2);
                data.resize(std::clamp<std::size_t>(fault.keepBytes, 0, data.size()));
                // The echoed command byte is saved and patched back in, as in NormalAnswer, so
                // only the DATA length is unusual.
                const uint8_t c1 = out.answer[lnk::kOffCommand1];
                out.answer = lnk::BuildFrame(data, req.command2, 0, false);
                out.answer[lnk::kOffCommand1] = c1;
                out.answer[out.answer.size() - 2] = lnk::CalchekByte(out.answer);
                break;
            }
            case FaultKind::StrayFirst: {
                const int step = fault.otherStep >= 0 ? fault.otherStep : req.command2;
                const int part = fault.otherPart >= 0 ? fault.otherPart : req.Part();
                // Works on a copy, so fitting the length does not change the stored image. At
                // least one byte is kept, so the stray frame carries DATA.
                std::vector<uint8_t> data = image_[{step, part}];
                data.resize(static_cast<std::size_t>(std::max(1, LengthOf(step, part))), 0);
                out.stray =
                    lnk::BuildFrame(data, static_cast<uint16_t>(step), static_cast<uint8_t>(part), false);
                break;
            }
            case FaultKind::SplitReply: {
                const std::size_t keep = std::clamp<std::size_t>(fault.keepBytes, 0, out.answer.size());
                out.head.assign(out.answer.begin(), out.answer.begin() + static_cast<long>(keep));
                out.answer.erase(out.answer.begin(), out.answer.begin() + static_cast<long>(keep));
                // For a 71-byte answer and keepBytes 4, head takes 4 bytes and answer keeps 67.
                // Even with no delay the due time is not 0, so the rest still goes through
                // pending_.
                out.dueMs = NowMs() + fault.delayMs;
                break;
            }
            case FaultKind::Trailing:
                out.answer.insert(out.answer.end(), std::size_t(std::max(0, fault.keepBytes)), uint8_t(0xEE));
                break;
            }
            // Comes after the switch because some faults build a new frame, whose fresh checksum
            // would undo an earlier flip.
            if (fault.damageChecksum && out.answer.size() >= 2) out.answer[out.answer.size() - 2] ^= 0x01;
        }
    }
    changed_.notify_all();
    if (log) log(req);
    return out;
}

void PanelEmulator::Serve(const std::vector<uint8_t> &raw)
{
    Outcome out = Process(raw);
    if (out.silent) return;
    if (!out.stray.empty()) WriteOut(out.stray);
    if (!out.head.empty()) WriteOut(out.head);
    // Covers both a time and the -1 of a held answer. No Wake is needed: this runs on the panel's
    // thread, and Run calls FlushDue next.
    if (out.dueMs != 0) {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back({std::move(out.answer), out.dueMs});
        }
        return;
    }
    WriteOut(out.answer);
}

std::optional<std::vector<uint8_t>> PanelEmulator::Answer(const std::vector<uint8_t> &request)
{
    Outcome out = Process(request);
    // The request is logged and any accepted write stored by now. A held answer is dropped rather
    // than put in pending_, so ReleaseHeld does not bring it back.
    if (out.silent || out.dueMs < 0) return std::nullopt;
    // One frame per message: a stray frame comes in place of the answer, a split answer whole.
    if (!out.stray.empty()) return out.stray;
    // head is empty unless the answer was split, so this joins the two pieces or just takes the
    // answer.
    out.head.insert(out.head.end(), out.answer.begin(), out.answer.end());
    return out.head;
}

std::vector<std::vector<uint8_t>> PanelEmulator::AnswerFrames(const std::vector<uint8_t> &request)
{
    Outcome out = Process(request);
    if (out.silent || out.dueMs < 0) return {};
    std::vector<std::vector<uint8_t>> frames;
    // The stray frame goes first, the order in which Serve writes them.
    if (!out.stray.empty()) frames.push_back(out.stray);
    out.head.insert(out.head.end(), out.answer.begin(), out.answer.end());
    frames.push_back(out.head);
    return frames;
}

void PanelEmulator::FlushDue()
{
    std::vector<std::vector<uint8_t>> due;
    {
        std::lock_guard lock(mutex_);
        const long long now = NowMs();
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->dueMs >= 0 && it->dueMs <= now) {
                // Moved out under the lock and written after it, because WriteOut can wait for the
                // tool to read. Answers due together go out in the order they were queued.
                due.push_back(std::move(it->bytes));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &bytes : due)
        WriteOut(bytes);
    if (!due.empty()) changed_.notify_all();
}

// Runs only on the panel's thread, through Serve and FlushDue, so the bytes of two answers cannot
// interleave.
void PanelEmulator::WriteOut(const std::vector<uint8_t> &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            // The terminal may take only part of the bytes; the next round goes on from there.
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The queue towards the tool is full: wait up to 50 ms for room, then try again. Any
            // other error drops the rest of the answer.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            break;
        }
    }
}

} // namespace emu
