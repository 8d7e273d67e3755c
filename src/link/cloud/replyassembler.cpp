/*
 * Turns incoming messages into whole envelopes and keeps the panel frame of the last good one.
 * Feed holds a partial envelope until a second message completes it to 263 bytes.
 */
#include "link/cloud/replyassembler.h"

namespace lnk {

const QString ReplyAssembler::kCentralIsNull = QStringLiteral("central is null");

void ReplyAssembler::Clear()
{
    half_.clear();
    envelope_.clear();
    frame_.clear();
}

ReplyAssembler::Result ReplyAssembler::Feed(QByteArrayView message)
{
    // Tested before decoding, as the blanks in it would make DecodeBase64Block refuse it.
    if (message == QByteArrayView("central is null")) {
        half_.clear();
        return Result::CentralIsNull;
    }
    const auto decoded = DecodeBase64Block(message);
    if (!decoded || decoded->isEmpty() || decoded->size() > kEnvelopeSize) return Result::None;
    if (decoded->size() == kEnvelopeSize) {
        half_.clear();
        return Complete(*decoded);
    }
    // 200 held bytes and 63 new ones join; 100 and 100 don't, and the newer 100 become the held
    // half.
    if (!half_.isEmpty() && half_.size() + decoded->size() == kEnvelopeSize) {
        const QByteArray joined = half_ + *decoded;
        half_.clear();
        return Complete(joined);
    }
    half_ = *decoded;
    return Result::None;
}

ReplyAssembler::Result ReplyAssembler::Complete(const QByteArray &envelope)
{
    std::vector<uint8_t> frame(kEnvelopeMaxFrame);
    const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(envelope.constData()),
                                                static_cast<std::size_t>(envelope.size()));
    const int n = ExtractFrame(bytes, frame);
    if (n == 0) return Result::None;
    frame.resize(static_cast<std::size_t>(n));
    // Stored only on success, so a bad envelope leaves the previous reply in place.
    envelope_ = envelope;
    frame_ = std::move(frame);
    return Result::Reply;
}

} // namespace lnk
