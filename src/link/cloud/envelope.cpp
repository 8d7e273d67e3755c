/*
 * Builds and reads the fixed 263-byte envelope, its base64 text and the credential value. Going
 * out, BuildEnvelope and then EncodeBase64Block make one message; coming in, DecodeBase64Block and
 * then ExtractFrame undo it. The functions keep no state, and the two that read report refused
 * input by nullopt or 0.
 */
#include "link/cloud/envelope.h"

#include <algorithm>

namespace lnk {

namespace {

constexpr uint8_t kEnvelopeHeader[] = {0x02, 0x00, 0xFF, 0x00, 0x63};
constexpr uint8_t kEnvelopeEnd = 0x03;
constexpr int kCredentialMax = 62;

bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

uint16_t CalchekWord(std::span<const uint8_t> buffer)
{
    uint16_t sum = 0;
    // Written as i + 3 < size because size - 3 would wrap round for a shorter buffer; such a
    // buffer sums to 0. For an envelope it covers offsets 0 to 259.
    for (std::size_t i = 0; i + 3 < buffer.size(); ++i)
        sum = static_cast<uint16_t>(sum + buffer[i]);
    return sum;
}

Envelope BuildEnvelope(std::span<const uint8_t> frame)
{
    Envelope env{};
    std::copy(std::begin(kEnvelopeHeader), std::end(kEnvelopeHeader), env.begin());
    const std::size_t n = std::min<std::size_t>(frame.size(), kEnvelopeFrameRoom);
    std::copy_n(frame.begin(), n, env.begin() + kEnvelopeFrameOffset);
    // An empty frame leaves only the header's 2 + 255 + 99 = 356 = 0x0164, so 01 and 64 go to
    // offsets 260 and 261.
    const uint16_t word = CalchekWord(env);
    env[kEnvelopeSize - 3] = static_cast<uint8_t>(word >> 8);
    env[kEnvelopeSize - 2] = static_cast<uint8_t>(word & 0xFF);
    env[kEnvelopeSize - 1] = kEnvelopeEnd;
    return env;
}

int ExtractFrame(std::span<const uint8_t> envelope, std::span<uint8_t> out)
{
    if (envelope.size() != static_cast<std::size_t>(kEnvelopeSize)) return 0;
    // A length byte of 65 gives 72 and passes; 66 gives 73 and is refused.
    const int length = envelope[kEnvelopeFrameOffset + 2] + 7;
    if (length < kEnvelopeMinFrame || length > kEnvelopeMaxFrame) return 0;
    if (static_cast<std::size_t>(length) > out.size()) return 0;
    std::copy_n(envelope.begin() + kEnvelopeFrameOffset, length, out.begin());
    return length;
}

QByteArray EncodeBase64Block(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toBase64();
}

std::optional<QByteArray> DecodeBase64Block(QByteArrayView text)
{
    for (const char c : text)
        if (!IsAlphabet(c) && c != '=') return std::nullopt;
    // Ten characters leave eight to decode, though the two ignored ones had to pass the alphabet
    // test too.
    const qsizetype complete = text.size() - text.size() % 4;
    const QByteArrayView groups = text.first(complete);
    // Padding only closes the last group: "xx==" or "xxx=".
    for (qsizetype g = 0; g < complete; g += 4) {
        const bool last = g + 4 == complete;
        const char c2 = groups[g + 2];
        const char c3 = groups[g + 3];
        if (groups[g] == '=' || groups[g + 1] == '=') return std::nullopt;
        if ((c2 == '=' || c3 == '=') && !last) return std::nullopt;
        if (c2 == '=' && c3 != '=') return std::nullopt;
    }
    auto result =
        QByteArray::fromBase64Encoding(groups.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return *result;
}

QByteArray ConvUserPasswor(const QString &user, const QString &psw)
{
    // The cut is made on the joined text, colon included, so the result is at most 126 bytes, or
    // 168 characters.
    const QString text = (user + QLatin1Char(':') + psw).left(kCredentialMax);
    QByteArray bytes;
    bytes.reserve(2 * text.size() + 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    bytes.append('\0');
    bytes.append('\0');
    return bytes.toBase64();
}

} // namespace lnk
