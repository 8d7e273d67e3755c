#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lnk {
class CodecRegistry;
}

namespace emu {

// One request as the panel received it.
struct Request
{
    std::vector<uint8_t> raw;
    uint8_t command1 = 0;
    uint8_t command2 = 0;
    std::vector<uint8_t> data;
    bool valid = false;  // checksum and end byte were right
    std::string refused; // why a write was answered 0x83 instead of stored; empty when it was taken

    bool IsWrite() const { return (command1 & 0x80) != 0; }
    int Step() const { return command2; }
    int Part() const { return command1 & 0x7F; }
};

// What the panel does instead of its normal answer.
enum class FaultKind {
    Silence,     // no answer at all
    BadChecksum, // the normal answer with a wrong CHKSUM
    CutReply,    // only the first `keepBytes` bytes of the normal answer
    LateReply,   // the normal answer after `delayMs`
    Hold,        // the normal answer, kept back until ReleaseHeld()
    WrongEcho,   // a well-formed data answer naming another step and part
    Status,      // an 8-byte status reply with `status` instead of the normal answer
    ShortReply,  // the normal data answer with only its first `keepBytes` DATA bytes (a valid frame)
    StrayFirst,  // the panel's data frame for `otherStep` / `otherPart` (its image), then the normal answer
    SplitReply,  // the first `keepBytes` bytes of the normal answer now, the rest after `delayMs`
    Trailing,    // the normal answer followed by `keepBytes` stray bytes (0xEE)
};

struct Fault
{
    FaultKind kind = FaultKind::Silence;
    int step = -1; // the step it applies to; -1 any
    int count = 1; // requests it applies to; -1 every one from now on
    uint8_t status = 0x83;
    int delayMs = 0;
    int keepBytes = 4;
    bool damageChecksum = false; // also flip the CHKSUM of whatever answer the fault gives
    int otherStep = -1;          // StrayFirst: the step the stray frame names; -1 the request's
    int otherPart = -1;          // StrayFirst: the part it names; -1 the request's
    int part = -1;               // the part (COMMAND1) it applies to; -1 any
};

// A fake LT560 on the master side of a pseudo-terminal. The tool opens SlavePath() as its serial
// port. The panel holds a byte image of every part of every section, answers reads with a data
// frame echoing COMMAND1/COMMAND2, stores writes and answers status 0x00, checks the login code
// and logs every request. It runs on its own thread.
//
// Writes it refuses (status 0x83, the reason in the request's `refused`): a write to a step that is
// only ever read (1, 38, 50, 58), and, for a section whose geometry it was told, a write whose DATA
// is not the part's length or whose part lies outside the section. A panel-owned step
// (SetPanelOwned) keeps its image when the tool writes a part of zeros; the radio levels (39, 59)
// and the older series' supervision (41) are panel-owned from the start.
class PanelEmulator
{
  public:
    static constexpr int kDefaultPartLength = 64;

    PanelEmulator();
    ~PanelEmulator();
    PanelEmulator(const PanelEmulator &) = delete;
    PanelEmulator &operator=(const PanelEmulator &) = delete;

    // Opens the pseudo-terminal and starts serving. False (with a reason) when that fails.
    bool Start(std::string *error = nullptr);
    void Stop();
    QString SlavePath() const { return slavePath_; }

    // The remote-management code the login must carry (the first six bytes, zero-padded).
    void SetLoginCode(const QByteArray &code);

    // Part geometry of a section; a section never told answers parts of 64 bytes.
    void SetSection(int step, int parts, int partLength);
    // One part of a section whose parts differ in length.
    void SetPartLength(int step, int part, int partLength);
    // Takes the geometry of every section that has a codec in the registry.
    void ConfigureFrom(const lnk::CodecRegistry &registry);
    int PartLength(int step, int part = 0) const;
    int PartCount(int step) const; // 0 when not told
    void SetPart(int step, int part, const std::vector<uint8_t> &bytes);
    // A step whose image is the panel's own: a written part of zeros leaves it as it is (answered 0x00).
    void SetPanelOwned(int step, bool owned = true);
    // The requests whose write was refused.
    std::vector<Request> Refused() const;
    std::vector<uint8_t> Part(int step, int part) const;

    void Inject(const Fault &fault);
    void ClearFaults();
    void ReleaseHeld();

    std::vector<Request> Requests() const;
    void ClearRequests();
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Waits until no answer is held back or delayed any more (all of them written).
    bool WaitAllDelivered(int timeoutMs) const;
    // Bytes waiting unread on the tool's side of the terminal, and a wait for a count of them.
    int QueuedAtTool() const;
    bool WaitQueuedAtTool(int bytes, int timeoutMs) const;

    // The panel's answer to one request handed over directly, without the terminal (for a
    // transport that carries frames by other means). Silence and a held answer give nothing;
    // a late answer comes at once.
    std::optional<std::vector<uint8_t>> Answer(const std::vector<uint8_t> &request);
    // The same, as the separate frames the panel sends (a stray frame ahead of the answer); empty
    // for silence and a held answer.
    std::vector<std::vector<uint8_t>> AnswerFrames(const std::vector<uint8_t> &request);

    // Called for every request (on the panel's thread for the terminal).
    void SetRequestLog(std::function<void(const Request &)> log);

  private:
    struct Pending
    {
        std::vector<uint8_t> bytes;
        long long dueMs = 0; // -1 held until released
    };

    struct Outcome
    {
        std::vector<uint8_t> answer;
        bool silent = false;
        long long dueMs = 0;        // 0 now, -1 held, else when
        std::vector<uint8_t> stray; // a whole frame written at once, ahead of the answer
        std::vector<uint8_t> head;  // the first bytes of a split answer, written at once
    };

    void Run();
    Outcome Process(const std::vector<uint8_t> &raw);
    void HandleInput();
    void Serve(const std::vector<uint8_t> &raw);
    std::vector<uint8_t> NormalAnswer(const Request &req);
    bool TakeFault(int step, int part, Fault &out);
    void WriteOut(const std::vector<uint8_t> &bytes);
    void FlushDue();
    long long NowMs() const;
    void Wake();

    int master_ = -1;
    int slave_ = -1;
    int wake_ = -1;
    QString slavePath_;
    std::thread thread_;
    bool running_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    std::vector<uint8_t> input_;
    long long lastInputMs_ = 0;
    std::vector<uint8_t> loginCode_ = std::vector<uint8_t>(6, 0);
    int LengthOf(int step, int part) const;          // with the lock held
    std::map<int, std::pair<int, int>> geometry_;    // step -> (parts, part length)
    std::map<std::pair<int, int>, int> partLengths_; // (step, part) -> its own length
    std::map<std::pair<int, int>, std::vector<uint8_t>> image_;
    std::map<int, bool> panelOwned_;
    std::string refusal_; // why NormalAnswer refused the request it just answered
    std::deque<Fault> faults_;
    std::vector<Pending> pending_;
    std::vector<Request> requests_;
    std::function<void(const Request &)> log_;
};

} // namespace emu
