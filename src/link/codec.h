#pragma once

#include "link/exchange.h"
#include "link/linkstate.h"
#include "link/linkview.h"
#include "link/livestatussink.h"
#include "link/terror.h"
#include "link/trace.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

class TDM;
namespace ds {
class Dataset;
}

namespace lnk {

// Raised by a section when a part cannot be coded (an offset outside its area, a value it cannot
// represent); the step then returns DATACORRUPT.
class CodecError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// Where the date and time that the tool sets on the panel come from (the clock section). The link
// owns one that reads the machine's clock; tests give their own.
class PanelClock
{
  public:
    virtual ~PanelClock() = default;
    virtual QDateTime Now() const = 0;
};

// The machine's local date and time.
class SystemPanelClock : public PanelClock
{
  public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

// What a section sees while it codes one part.
struct CodecContext
{
    TDM &dm;
    LinkState &state;
    LinkView &view;
    int step;
    int part;
    bool write;
    const PanelClock &clock;              // the date and time to set on the panel
    LiveStatusSink *liveStatus = nullptr; // where the live-status step hands its value

    // DATA of the accepted reply, as far as the panel sent it (at most 128 bytes).
    std::span<const uint8_t> Reply() const { return state.Reply(); }
    // `length` bytes of the shared scratch area from `offset`; raises CodecError past its end.
    std::span<uint8_t> Scratch(std::size_t offset, std::size_t length) const;
    // The slot of this part in the scratch area: offset part x partLength.
    std::span<uint8_t> PartSlot(std::size_t partLength) const;
    // Copies the reply's DATA into this part's slot (the rest of the slot cleared) and returns the slot:
    // how a section of several parts gathers them before it decodes the whole image.
    std::span<uint8_t> StorePart(std::size_t partLength) const;
};

// One configuration section: its geometry and its coding of one part. The common frame around it
// (flush, posting pending edits, record positions, suspended views, the exchange, the result) is
// the codec's. Decode and Encode may raise any std::exception; the step then returns DATACORRUPT.
//
// The frame, in order, for a step s and part p:
//   1. p outside 0 .. PartCount() - 1: DATACORRUPT, nothing sent, no dataset touched.
//   2. A write of a section whose WriteExchanges() is false: LOGINADMIN, nothing sent or touched.
//      Otherwise ReadOnly() turns a write into a read.
//   3. Pending edits of TouchedDatasets() posted, their record numbers remembered, views suspended.
//   4. BeforeStep(ctx).
//   5. Read: one exchange with ReadRequest(); a data reply shorter than ReplyLength(p) is a failed
//      exchange (REPLY, retried); a status reply decodes nothing (DATACORRUPT); else Decode(ctx).
//      Write: PartLength(p) bytes of Filler(), Encode(ctx, data), one exchange.
//   6. AfterStep(ctx), also when 4 or 5 failed or raised.
//   7. Record numbers restored (unless RestoresPositions() is false), views resumed.
class SectionCodec
{
  public:
    virtual ~SectionCodec() = default;

    virtual int PartCount() const = 0;
    // DATA bytes of a part (the written request; the slot a read stores in the scratch area).
    virtual int PartLength(int part) const
    {
        (void)part;
        return 64;
    }
    // DATA bytes a data reply to a read of this part must carry, for the installation's model (a
    // codec whose geometry depends on the model keeps the TDM it was registered with). A shorter
    // reply is a failed exchange: retried, then the step's failure; nothing of it is decoded. Bytes
    // past it are ignored. 0 takes a reply of any length. By default the part length.
    virtual int ReplyLength(int part) const { return PartLength(part); }
    // Byte a written part is filled with before the records are coded into it.
    virtual uint8_t Filler() const { return 0x00; }
    // The datasets the step reads or writes, masters before their details.
    virtual std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const = 0;
    // True for a section that is only ever read, whatever direction the script runs in.
    virtual bool ReadOnly() const { return false; }
    // False for a section whose write makes no exchange at all: the step succeeds at once, sends
    // nothing and never turns into a read (sections that are only ever read, but sit in the write
    // scripts).
    virtual bool WriteExchanges() const { return true; }
    // False for a section that leaves its datasets where the decoding moved them (the event log).
    virtual bool RestoresPositions() const { return true; }

    // Run inside the remembered-position bracket: BeforeStep after the positions are remembered and
    // before the exchange; AfterStep after it, also when the exchange, the decoding or BeforeStep
    // failed, and before the positions are restored (switch a filter off and back on). An exception
    // from either fails the step (DATACORRUPT); AfterStep still runs after BeforeStep raised.
    virtual void BeforeStep(CodecContext &ctx) { (void)ctx; }
    virtual void AfterStep(CodecContext &ctx) { (void)ctx; }

    // The DATA of a read request (one 0x00 byte for every section but the event log).
    virtual std::vector<uint8_t> ReadRequest(const CodecContext &ctx) const
    {
        (void)ctx;
        return {0x00};
    }
    // The part index COMMAND1 carries (the event log always sends 0).
    virtual uint8_t RequestPart(int part) const { return static_cast<uint8_t>(part & 0x7F); }

    // A read part arrived (SENDOK with section data): store and/or decode it.
    virtual void Decode(CodecContext &ctx) = 0;
    // Fill `data` (PartLength(part) bytes, already set to Filler()) for the requested part.
    virtual void Encode(CodecContext &ctx, std::span<uint8_t> data) = 0;

    // The step result for an exchange result other than a decoded or written part. The default
    // is the common mapping: SENDFAULT -> LOGOUT, REPLY -> REPLY, anything else -> DATACORRUPT.
    virtual TError MapFailure(TError exchange) const;

    // DATA bytes of this section's frames that the frame trace must not show (codes, secrets).
    virtual TraceMask SecretData(int part, bool received) const
    {
        (void)part;
        (void)received;
        return {};
    }

    // Fields that a write then a read of this section against a faithful panel cannot give back
    // unchanged, as "dataset.field" ("CDSet_Utenti._Codice"), or "dataset.*" for every field of a
    // dataset; the round-trip test over every registered codec leaves them out.
    virtual QStringList NonSurvivingFields() const { return {}; }
};

// The sections' codecs by step number (1..62); a step without one fails with DATACORRUPT.
class CodecRegistry
{
  public:
    // Raises std::invalid_argument (and keeps nothing) for a null codec, a step registered twice, a
    // step that is not in the runner's table (1 the live status, 2..62 the sections) or a part
    // count other than the runner's for that step.
    void Register(int step, std::unique_ptr<SectionCodec> codec);
    SectionCodec *Find(int step) const;
    std::vector<int> Steps() const;

  private:
    std::map<int, std::unique_ptr<SectionCodec>> codecs_;
};

// What the runner calls once per tick.
class StepCodec
{
  public:
    virtual ~StepCodec() = default;
    virtual TError LogIn(int command, uint8_t part, bool rw) = 0;
};

// `TComSet.LogIn`: moves one part of one section between the panel and the datasets, with one
// exchange. Step 0 is the login; steps 1..62 go to their registered codec; above 62 nothing happens.
class Codec : public StepCodec
{
  public:
    Codec(TDM &dm, LinkState &state, Exchange &exchange, CodecRegistry &registry, LinkView &view);

    TError LogIn(int command, uint8_t part, bool rw) override;

    void SetView(LinkView &view) { view_ = &view; }
    // The clock the sections set the panel's date and time from; nullptr goes back to the machine's.
    void SetPanelClock(const PanelClock *clock) { clock_ = clock ? clock : &systemClock_; }
    const PanelClock &panelClock() const { return *clock_; }
    // The receiver of the decoded live status (not owned; nullptr: nobody).
    void SetLiveStatusSink(LiveStatusSink *sink) { liveStatus_ = sink; }

    // The frame trace mask of a step's frames: the fixed secrets plus the section's own.
    TraceMask MaskFor(int step, int part, bool received) const;

  private:
    TError Login();
    void ShowConnected(bool installer);
    void ShowDisconnected();
    TError SectionStep(SectionCodec &codec, int step, uint8_t part, bool rw);

    TDM &dm_;
    LinkState &state_;
    Exchange &exchange_;
    CodecRegistry &registry_;
    LinkView *view_;
    SystemPanelClock systemClock_;
    const PanelClock *clock_ = &systemClock_;
    LiveStatusSink *liveStatus_ = nullptr;
};

// The status-bar texts of the link.
inline const QString kConnectedText = QStringLiteral("CONECTADO");
inline const QString kDisconnectedText = QStringLiteral("DESCONECTADO");

} // namespace lnk
