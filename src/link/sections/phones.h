// The dialler's phone sections: 30 the phone book (numbers and prefixes, see phonebook.h), 31 the
// numbers' options and the call parameters, 32 the phone notification of the system events.
//
// Section 31 (one part of 13 bytes): byte n - 1 the options of number n (bit 0 _ConfermaRisposta,
// bit 1 _AccessoDiretto, bit 2 _ResetAutomatico), bytes 8..11 the call parameters of CDSet_ParVari
// (_NumTentativiChiamate, _TempoTentativiChiamate, _RipetizioneMessaggio, _AttesaRisposta), byte 12
// _TelProg of number n at bit n - 1. Rows beyond the eighth have no place and are skipped.
//
// Section 32 (three parts of 64 bytes; part p carries events 8p + 1 .. 8p + 8, 8 bytes each): one
// letter per event and number, '-' none, 'S' SMS, 'V' call, 'T' call and SMS, for the PhoneNotifyList
// items in that order. On write a text counts only when it is spelt exactly as an item (letter case
// too); any other text goes as '-'. On read another byte leaves the field as it was.
//
//   lnk::phones::NotifyCode("SMS")    'S'
//   lnk::phones::NotifyText('T')      "Call + SMS"
#pragma once

#include "link/codec.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class TDM;

namespace lnk::phones {

inline constexpr int kPhoneBookStep = 30;
inline constexpr int kPhoneOptionsStep = 31;
inline constexpr int kSystemEventsStep = 32;
inline constexpr int kPhoneOptionsLength = 13;
inline constexpr int kSystemEventParts = 3;
inline constexpr int kEventsPerPart = 8;

// The letter of a notification text compared exactly; '-' for a text that is no item.
uint8_t NotifyCode(const QString &text);
// The item of a letter; nothing for another byte.
std::optional<QString> NotifyText(uint8_t code);

void EncodePhoneOptions(TDM &dm, std::span<uint8_t> out);
void DecodePhoneOptions(TDM &dm, std::span<const uint8_t> in);
bool EncodeSystemEventPart(TDM &dm, int part, std::span<uint8_t> out);
void DecodeSystemEvents(TDM &dm, std::span<const uint8_t> image);

void RegisterPhoneSections(CodecRegistry &registry);

} // namespace lnk::phones
