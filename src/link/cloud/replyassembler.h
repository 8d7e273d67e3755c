// Assembles reply envelopes out of the text messages of the cloud service.
//
// A reply envelope (263 bytes) comes as one base64 message or split in two. A message that decodes
// to fewer bytes is held as a first half; the next one completes the reply only when the two total
// 263 bytes, otherwise the older half is dropped and the newer one is held instead (a stray short
// message never shifts the replies after it). The service's "central is null" (the panel is not
// connected to it) is recognised before any decoding; a message that is not strict base64, or
// longer than an envelope, is dropped.
//
//   ReplyAssembler a;
//   if (a.Feed(message) == ReplyAssembler::Result::Reply) use(a.Frame());
#pragma once

#include "link/cloud/envelope.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace lnk {

class ReplyAssembler
{
  public:
    enum class Result {
        None,          // nothing completed (a first half, a dropped message)
        Reply,         // an envelope completed and held a panel frame: Frame()
        CentralIsNull, // the service says the panel is not connected to it
    };

    static const QString kCentralIsNull; // "central is null"

    Result Feed(QByteArrayView message);
    // Drops a held half and the last reply.
    void Clear();

    bool HoldsHalf() const { return !half_.isEmpty(); }
    // The panel frame of the last completed envelope.
    const std::vector<uint8_t> &Frame() const { return frame_; }
    // The last completed envelope itself (263 bytes).
    const QByteArray &Envelope() const { return envelope_; }

  private:
    Result Complete(const QByteArray &envelope);

    QByteArray half_;
    QByteArray envelope_;
    std::vector<uint8_t> frame_;
};

} // namespace lnk
