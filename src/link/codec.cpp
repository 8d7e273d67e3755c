/*
 * Carries out one step per call: a login, or one part of one section moved between the panel and
 * the datasets. LogIn picks the path; a section goes through SectionStep, which readies the
 * datasets, lets the registered codec build or read the bytes, makes one exchange and undoes the
 * preparation. The bytes of a reply travel through the shared LinkState: the exchange fills it,
 * and Login or the codec reads it before a later exchange overwrites it. Codecs have to be
 * registered first, since a step without one ends in DATACORRUPT.
 */
#include "link/codec.h"

#include "dataset/dataset.h"
#include "link/browsemode.h"
#include "link/scripts.h"
#include "store/datamodule.h"

#include <algorithm>
#include <string>

namespace lnk {

std::span<uint8_t> CodecContext::Scratch(std::size_t offset, std::size_t length) const
{
    auto slice = state.ScratchSlice(offset, length);
    if (slice.size() != length) throw CodecError("part beyond the scratch area");
    return slice;
}

// Slots lie end to end: part 2 with a part length of 64 takes bytes 128 to 191.
std::span<uint8_t> CodecContext::PartSlot(std::size_t partLength) const
{
    return Scratch(static_cast<std::size_t>(part) * partLength, partLength);
}

std::span<uint8_t> CodecContext::StorePart(std::size_t partLength) const
{
    const std::span<uint8_t> slot = PartSlot(partLength);
    const std::span<const uint8_t> reply = Reply();
    const std::size_t n = std::min(slot.size(), reply.size());
    std::copy_n(reply.begin(), n, slot.begin());
    // The scratch area is shared, so bytes of an earlier image would otherwise show through: a
    // 40-byte reply in a 64-byte slot leaves bytes 40 to 63 at zero.
    std::fill(slot.begin() + std::ptrdiff_t(n), slot.end(), uint8_t(0));
    return slot;
}

// LOGOUT and TELENABLE, which the exchange derives from a status byte, also land in the default; a
// codec that must tell them apart overrides this.
TError SectionCodec::MapFailure(TError exchange) const
{
    switch (exchange) {
    case TError::SENDFAULT:
        return TError::LOGOUT;
    case TError::REPLY:
        return TError::REPLY;
    default:
        return TError::DATACORRUPT;
    }
}

void CodecRegistry::Register(int step, std::unique_ptr<SectionCodec> codec)
{
    const std::string name = "step " + std::to_string(step);
    if (!codec) throw std::invalid_argument("no codec given for " + name);
    if (codecs_.count(step)) throw std::invalid_argument(name + " is registered twice");
    int parts = 0;
    if (step == kStepLiveStatus)
        parts = kLiveStatusParts;
    else if (const std::optional<StepInfo> info = StepTable(step))
        parts = info->parts;
    else
        throw std::invalid_argument(name + " is not in the step table");
    // SectionStep refuses parts from PartCount() up, so a codec with too few would fail in the
    // middle of its section.
    if (codec->PartCount() != parts)
        throw std::invalid_argument(name + " has " + std::to_string(codec->PartCount()) +
                                    " parts; the step table has " + std::to_string(parts));
    codecs_.emplace(step, std::move(codec));
}

// The registry keeps ownership; the pointer is good as long as the registry lives, as nothing
// removes an entry.
SectionCodec *CodecRegistry::Find(int step) const
{
    const auto it = codecs_.find(step);
    return it == codecs_.end() ? nullptr : it->second.get();
}

std::vector<int> CodecRegistry::Steps() const
{
    std::vector<int> steps;
    for (const auto &entry : codecs_)
        steps.push_back(entry.first);
    return steps;
}

Codec::Codec(TDM &dm, LinkState &state, Exchange &exchange, CodecRegistry &registry, LinkView &view)
    : dm_(dm), state_(state), exchange_(exchange), registry_(registry), view_(&view)
{
    // The exchange keeps a callback to this object and must not trace a frame once it is
    // destroyed. The registry is searched per frame, so codecs registered later still get their
    // secrets masked.
    exchange_.SetTraceMask(
        [this](int step, int part, bool received) { return MaskFor(step, part, received); });
}

TraceMask Codec::MaskFor(int step, int part, bool received) const
{
    TraceMask mask = DefaultTraceMask(step, part, received);
    if (step > 0)
        if (const SectionCodec *codec = registry_.Find(step)) mask |= codec->SecretData(part, received);
    return mask;
}

TError Codec::LogIn(int command, uint8_t part, bool rw)
{
    if (auto *port = exchange_.SerialPort()) port->Flush();
    // A command outside 0 to 62 reports the same result as a finished section, without an
    // exchange.
    if (command < 0 || command > 62) return TError::LOGINADMIN;
    if (command == 0) return Login();
    SectionCodec *codec = registry_.Find(command);
    if (!codec) return TError::DATACORRUPT;
    return SectionStep(*codec, command, part, rw);
}

void Codec::ShowConnected(bool installer)
{
    view_->SetCommandEnabled(LinkCommand::Exit, false);
    view_->SetStatusPanel(0, kConnectedText);
    view_->RepaintToolBar();
    if (installer) {
        view_->SetCommandEnabled(LinkCommand::ReadAll, true);
        view_->SetCommandEnabled(LinkCommand::WriteAll, true);
    }
    view_->SetCommandEnabled(LinkCommand::EventLogArea, false);
    view_->SetCommandEnabled(LinkCommand::ReadEventLog, false);
    state_.LoggedIn = true;
}

void Codec::ShowDisconnected()
{
    view_->SetCommandEnabled(LinkCommand::Catalogue, true);
    view_->SetCommandEnabled(LinkCommand::Exit, true);
    view_->SetStatusPanel(0, kDisconnectedText);
    view_->RepaintToolBar();
    view_->SetCommandEnabled(LinkCommand::EventLogArea, true);
    view_->SetCommandEnabled(LinkCommand::ReadEventLog, true);
    view_->RepaintMainWindow();
    state_.LoggedIn = false;
}

TError Codec::Login()
{
    // The code goes out as exactly six bytes, cut or padded with zeros: "1234" becomes 31 32 33 34
    // 00 00 in hex.
    std::vector<uint8_t> data(6, 0x00);
    try {
        const QString code = dm_.CDSet_Tarnovelle.value(QStringLiteral("_PswTeleGestione")).toString();
        for (int i = 0; i < std::min<int>(6, static_cast<int>(code.size())); ++i)
            data[i] = static_cast<uint8_t>(code.at(i).unicode() & 0xFF);
    } catch (const std::exception &) {
        return TError::DATACORRUPT;
    }

    const TError r = exchange_.ErrorSendData(0, 0, data, false);
    switch (r) {
    case TError::SENDOK:
        break;
    case TError::SENDFAULT:
        return TError::LOGTIMEOUT;
    case TError::TELENABLE:
        return TError::TELENABLE;
    case TError::REPLY:
        return TError::REPLY;
    default:
        return TError::DATACORRUPT;
    }

    // SENDOK alone does not mean logged in: StatusResult also returns it for a user at the keypad
    // when the command is not 1, so the status byte decides here.
    switch (state_.ReplyData[0]) {
    case kStatusAccepted:
        ShowConnected(true);
        return TError::LOGINADMIN;
    case kStatusUser:
        ShowConnected(false);
        return TError::LOGINUSER;
    case kStatusUserAtKeypad:
        ShowDisconnected();
        return TError::USER_KEYBOARD;
    case kStatusRemoteDisabled:
        ShowDisconnected();
        return TError::TELENABLE;
    case kStatusInvalidPacket:
        ShowDisconnected();
        return TError::INVALID_PACKET;
    default: // 0x80 and anything undefined
        ShowDisconnected();
        return TError::LOGOUT;
    }
}

namespace {

void BrowseAll(const std::vector<ds::Dataset *> &datasets)
{
    for (ds::Dataset *d : datasets)
        LeaveEditMode(*d);
}

} // namespace

TError Codec::SectionStep(SectionCodec &codec, int step, uint8_t part, bool rw)
{
    // A part the section does not have is refused before anything is sent or touched.
    if (part >= codec.PartCount()) return TError::DATACORRUPT;
    // A write that the panel takes no frame for succeeds at once and never turns into a read.
    if (rw && !codec.WriteExchanges()) return TError::LOGINADMIN;

    const std::vector<ds::Dataset *> touched = codec.TouchedDatasets(dm_);
    std::vector<int> positions;
    BrowseAll(touched);
    for (ds::Dataset *d : touched) {
        positions.push_back(d->active() ? d->recNo() : 0);
        d->disableControls();
    }
    // Called by hand at the end, so the try blocks below must hold back exceptions or the views
    // would stay suspended.
    const auto restore = [&] {
        BrowseAll(touched);
        if (codec.RestoresPositions()) {
            for (std::size_t i = 0; i < touched.size(); ++i) {
                // A remembered record number may no longer exist after the decoding; each dataset
                // has its own try, so one failure does not keep the rest from their positions.
                try {
                    if (touched[i]->active() && positions[i] > 0 && !touched[i]->isEmpty())
                        touched[i]->setRecNo(positions[i]);
                } catch (const std::exception &) {
                }
            }
        }
        for (ds::Dataset *d : touched)
            d->enableControls();
    };

    // Settled before the context is built, so that the codec sees ctx.write as false too.
    if (codec.ReadOnly()) rw = false;
    CodecContext ctx{dm_, state_, *view_, step, part, rw, *clock_, liveStatus_};
    TError result = TError::DATACORRUPT;
    try {
        codec.BeforeStep(ctx);
        if (!rw) {
            const std::vector<uint8_t> request = codec.ReadRequest(ctx);
            // The exchange checks for a short reply only when this is above 0, and the reply data
            // cannot hold more than kReplyDataSize.
            const int expected = std::clamp(codec.ReplyLength(part), 0, kReplyDataSize);
            const TError r = exchange_.ErrorSendData(static_cast<uint16_t>(step), codec.RequestPart(part),
                                                     request, false, expected);
            if (r == TError::SENDOK) {
                // A status reply carries no section data: nothing to decode.
                if (state_.ReplyWasStatus) {
                    result = TError::DATACORRUPT;
                } else {
                    codec.Decode(ctx);
                    result = TError::LOGINADMIN;
                }
            } else {
                result = codec.MapFailure(r);
            }
        } else {
            const int length = std::clamp(codec.PartLength(part), 0, kMaxRequestData);
            std::vector<uint8_t> data(static_cast<std::size_t>(length), codec.Filler());
            // Encode runs before the send, so if it raises, nothing reaches the panel; bytes it
            // leaves alone go out as filler.
            codec.Encode(ctx, data);
            const TError r = exchange_.ErrorSendData(static_cast<uint16_t>(step), part, data, true);
            result = r == TError::SENDOK ? TError::LOGINADMIN : codec.MapFailure(r);
        }
    } catch (const std::exception &) {
        result = TError::DATACORRUPT;
    }
    // A separate try lets AfterStep run after a failure above, and its own exception turns even a
    // successful exchange into a failed step.
    try {
        codec.AfterStep(ctx);
    } catch (const std::exception &) {
        result = TError::DATACORRUPT;
    }
    restore();
    return result;
}

} // namespace lnk
