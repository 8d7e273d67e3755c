#pragma once

#include "link/exchange.h"
#include "link/linkstate.h"
#include "link/linkview.h"
#include "link/terror.h"
#include "link/trace.h"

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

// What a section sees while it codes one part.
struct CodecContext
{
    TDM &dm;
    LinkState &state;
    LinkView &view;
    int step;
    int part;
    bool write;

    // DATA of the accepted reply, as far as the panel sent it (at most 128 bytes).
    std::span<const uint8_t> Reply() const { return state.Reply(); }
    // `length` bytes of the shared scratch area from `offset`; raises CodecError past its end.
    std::span<uint8_t> Scratch(std::size_t offset, std::size_t length) const;
    // The slot of this part in the scratch area: offset part x partLength.
    std::span<uint8_t> PartSlot(std::size_t partLength) const;
};

// One configuration section: its geometry and its coding of one part. The common frame around it
// (flush, posting pending edits, record positions, suspended views, the exchange, the result) is
// the codec's. Decode and Encode may raise any std::exception; the step then returns DATACORRUPT.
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
    // Byte a written part is filled with before the records are coded into it.
    virtual uint8_t Filler() const { return 0x00; }
    // The datasets the step reads or writes, masters before their details.
    virtual std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const = 0;
    // True for a section that is only ever read, whatever direction the script runs in.
    virtual bool ReadOnly() const { return false; }
    // False for a section that leaves its datasets where the decoding moved them (the event log).
    virtual bool RestoresPositions() const { return true; }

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
};

// The sections' codecs by step number (1..62); a step without one fails with DATACORRUPT.
class CodecRegistry
{
  public:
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
};

// The status-bar texts of the link.
inline const QString kConnectedText = QStringLiteral("CONECTADO");
inline const QString kDisconnectedText = QStringLiteral("DESCONECTADO");

} // namespace lnk
