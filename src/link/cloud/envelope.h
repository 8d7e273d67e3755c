// The cloud link's wire texts: every panel frame travels inside a fixed 263-byte envelope with its
// own 16-bit check word, and the envelope travels as base64 text in one WebSocket text message.
//
//   02 00 FF 00 63 | panel frame (DATALENGTH + 7 bytes) | 00 ... up to offset 259 | sum hi lo | 03
//
//   auto env = BuildEnvelope(frame);                 // 263 bytes
//   QByteArray text = EncodeBase64Block(env);        // 352 characters
//   auto back = DecodeBase64Block(text);             // nullopt for anything but strict base64
//   int n = ExtractFrame(*back, rxBuffer);           // the inner frame, 0 when it is no frame
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace lnk {

inline constexpr int kEnvelopeSize = 263;
inline constexpr int kEnvelopeText = 352; // base64 characters of one envelope
inline constexpr int kEnvelopeFrameOffset = 5;
inline constexpr int kEnvelopeFrameRoom = 255; // offsets 5..259
inline constexpr int kEnvelopeMinFrame = 7;
inline constexpr int kEnvelopeMaxFrame = 72; // the receive buffer of the exchange

using Envelope = std::array<uint8_t, kEnvelopeSize>;

// `TComSet.CalchekWord`: the byte sum of everything but the last three bytes, kept to 16 bits.
uint16_t CalchekWord(std::span<const uint8_t> buffer);

// The envelope around one panel frame (the frame is cut to the 255 bytes of room it has).
Envelope BuildEnvelope(std::span<const uint8_t> frame);

// Copies the inner panel frame of a received envelope into `out`: DATALENGTH (byte 7) + 7 bytes
// from offset 5. Returns the count copied; 0 when `envelope` is not 263 bytes long or the frame it
// names is not 7..72 bytes long or does not fit `out`. The envelope's header and check word are not
// examined.
int ExtractFrame(std::span<const uint8_t> envelope, std::span<uint8_t> out);

// Standard base64 (RFC 4648) with '=' padding and no line breaks: 4 x ceil(n / 3) characters.
QByteArray EncodeBase64Block(std::span<const uint8_t> bytes);

// Decodes the complete groups of four characters of `text`; characters beyond the last complete
// group are ignored (fewer than four characters give no bytes). Refused (nullopt): a character
// outside the alphabet and '=', a '=' anywhere but at the end of the last group ("x=" needs "=="
// after it), a group after a padded one.
std::optional<QByteArray> DecodeBase64Block(QByteArrayView text);

// `TWebSockets.ConvUserPasswor`: the basic-authentication value of the installer code `user` and
// the remote-management code `psw`: the text user + ":" + psw (at most 62 characters) as 16-bit
// big-endian code units followed by a 16-bit zero, in base64.
QByteArray ConvUserPasswor(const QString &user, const QString &psw);

} // namespace lnk
