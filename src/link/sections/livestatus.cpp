/*
 * Unpacks the panel's 448-byte status image into a LiveStatus value and makes the link count as
 * logged in. The codec stores each part until the last one, then decodes the image in one go
 * before it touches the window or the link state. Fixed offsets locate the bit fields, texts and
 * packed levels, while the radio slots are spread over per-kind arrays by RadioSlotOf. The
 * finished value goes to the sink last, when the link state already describes the connected panel.
 */
#include "link/sections/livestatus.h"

#include "link/scripts.h"

#include <algorithm>
#include <memory>

namespace lnk::livestatus {

namespace {

// Offsets of the status image.
constexpr std::size_t kZones = 0;
constexpr std::size_t kOutputs = 8;
constexpr std::size_t kOperator = 11;
constexpr std::size_t kOperatorLength = 33;
constexpr std::size_t kCredit = 44;
constexpr std::size_t kCreditLength = 6;
constexpr std::size_t kFirmware = 50;
constexpr std::size_t kHardware = 54;
constexpr std::size_t kVersionLength = 4;
constexpr std::size_t kLevels = 58;
constexpr std::size_t kTampers = 59;
constexpr std::size_t kType = 60;
// Slot numbers start at 1, so the base lies one byte before the first entry: the states fill bytes
// 192 to 311 and the levels bytes 320 to 439, both inside the image.
constexpr std::size_t kSlotStates = 191; // + slot number 1..120
constexpr std::size_t kSlotLevels = 319; // + slot number 1..120

constexpr uint8_t kUnusedSlot = 0xFF;

bool Bit(std::span<const uint8_t> image, std::size_t first, int index)
{
    // Bits count from the lowest of each byte: index 10 is bit 2 of the second byte.
    return (image[first + std::size_t(index / 8)] >> (index % 8)) & 1;
}

// One character per byte, the character of the byte's code; NUL characters are dropped.
QString Characters(std::span<const uint8_t> image, std::size_t offset, std::size_t length)
{
    // Dropping the zero bytes removes the padding of a short text, but also closes up any gap
    // inside it.
    QString text;
    for (uint8_t b : image.subspan(offset, length))
        if (b != 0) text.append(QChar(char16_t(b)));
    return text;
}

RadioLeds StateLeds(uint8_t state)
{
    RadioLeds leds{};
    // Has to be tested before the bits are taken apart: 0xFF has every bit set and would otherwise
    // light all seven LEDs of an unused slot.
    if (state == kUnusedSlot) return leds;
    leds[0] = (state >> 7) & 1; // tamper
    leds[1] = (state >> 6) & 1; // supervision lost
    // Bits 0 to 4 go to LEDs 2 to 6 and bit 5 is not read. State 0x81 lights LED 0 (tamper) and
    // LED 2.
    for (int i = 0; i < 5; ++i)
        leds[std::size_t(2 + i)] = (state >> i) & 1;
    return leds;
}

} // namespace

int RadioBatteryPercent(int nibble)
{
    // The scale starts at 10 percent, not at 0: nibble 3 gives 40 and nibble 8 gives 90. Nibbles
    // 11 to 15 give 0, so a bar at 0 means a value off the scale rather than the lowest level.
    if (nibble == 0) return 10;
    if (nibble >= 1 && nibble <= 8) return (nibble + 1) * 10;
    if (nibble == 9 || nibble == 10) return 100;
    return 0;
}

int RadioSignalPercent(int nibble)
{
    // Unlike the battery scale this one starts at 0: nibble 3 gives 30. Nibbles 11 to 15 give 0 as
    // well, the same as nibble 0.
    if (nibble >= 0 && nibble <= 8) return nibble * 10;
    if (nibble == 9) return 90;
    if (nibble == 10) return 100;
    return 0;
}

LiveStatus DecodeLiveStatus(std::span<const uint8_t> image)
{
    // The one length check for every fixed offset below; the code after it indexes the image
    // without further tests.
    if (image.size() < kImageSize) throw CodecError("live status image too short");
    LiveStatus s;
    for (int z = 0; z < 64; ++z)
        s.Zones[std::size_t(z)] = Bit(image, kZones, z);
    for (int o = 0; o < 16; ++o)
        s.Outputs[std::size_t(o)] = Bit(image, kOutputs, o);

    s.Operator = Characters(image, kOperator, kOperatorLength);
    s.Credit = Characters(image, kCredit, kCreditLength);
    s.Firmware = Characters(image, kFirmware, kVersionLength);
    s.Hardware = Characters(image, kHardware, kVersionLength);

    // Three fields share this byte: signal in bits 0 to 2, mains failure in bit 3, battery in bits
    // 4 to 6. 0x4B gives signal 3 (75 percent), mains failure set and battery 4 (80 percent).
    const uint8_t levels = image[kLevels];
    s.SignalLevel = levels & 0x07;
    s.MainsFailure = (levels >> 3) & 1;
    s.BatteryLevel = (levels >> 4) & 0x07;
    s.SignalPercent = s.SignalLevel * 25;
    s.BatteryPercent = s.BatteryLevel * 20;

    const uint8_t tampers = image[kTampers];
    s.SystemTamper = tampers & 0x01;
    s.LineTamper = (tampers >> 1) & 1;
    s.PeripheralTamper = (tampers >> 2) & 1;

    // The low nibble is the system and the high one its variant number: 0x21 gives System 1 and
    // SystemMod 2.
    s.System = image[kType] & 0x0F;
    s.SystemMod = image[kType] >> 4;

    for (int slot = 1; slot <= kLiveRadioSlots; ++slot) {
        const RadioSlot where = RadioSlotOf(slot);
        // The index is used unchecked in the arrays of the slot's kind, so RadioSlotOf has to
        // number the slots of each kind from 0 within those arrays.
        const auto i = std::size_t(where.index);
        const uint8_t state = image[kSlotStates + std::size_t(slot)];
        const uint8_t level = image[kSlotLevels + std::size_t(slot)];
        // One level byte carries both values: 0xA3 is battery nibble 3 (40 percent) and signal
        // nibble 10 (100 percent).
        const int battery = RadioBatteryPercent(level & 0x0F);
        const int signal = RadioSignalPercent(level >> 4);
        switch (where.kind) {
        case RadioKind::Remote: // their state bytes carry nothing shown
            s.BARGRAF_BAT_TELEC[i] = battery;
            s.BARGRAF_SIG_TELEC[i] = signal;
            break;
        case RadioKind::Siren:
            s.LED_SIRENA[i] = StateLeds(state);
            s.BARGRAF_BAT_SIRENA[i] = battery;
            s.BARGRAF_SIG_SIRENA[i] = signal;
            break;
        case RadioKind::Device:
            s.LED_DEVICE[i] = StateLeds(state);
            s.BARGRAF_BAT_DEVICE[i] = battery;
            s.BARGRAF_SIG_DEVICE[i] = signal;
            break;
        case RadioKind::Keypad:
            s.LED_KEYBOARD[i] = StateLeds(state);
            s.BARGRAF_BAT_KEYBOARD[i] = battery;
            s.BARGRAF_SIG_KEYBOARD[i] = signal;
            break;
        case RadioKind::None:
            break;
        }
    }
    return s;
}

void LiveStatusCodec::Decode(CodecContext &ctx)
{
    ctx.StorePart(kPartLength);
    if (ctx.part != kParts - 1) return;

    // Decoded before any change to the view or the state, so an exception here leaves both as they
    // were.
    const LiveStatus status = DecodeLiveStatus(ctx.Scratch(0, kImageSize));

    ctx.view.SetCommandEnabled(LinkCommand::Exit, false);
    ctx.view.SetStatusPanel(0, kConnectedText);
    ctx.view.RepaintToolBar();
    ctx.view.SetCommandEnabled(LinkCommand::EventLogArea, false);
    ctx.view.SetCommandEnabled(LinkCommand::ReadEventLog, false);
    ctx.state.LoggedIn = true;

    TSystemType &type = ctx.state.SystemType;
    type.SystemSWver = status.Firmware;
    type.SystemHWver = status.Hardware;
    type.System = status.System;
    type.SystemMod = uint8_t(status.SystemMod);
    ctx.view.SetStatusPanel(2, QStringLiteral("Ver. FW: ") + status.Firmware + QStringLiteral(" HW: ") +
                                   status.Hardware);

    // The sink is optional; without one the login state and the panel identity are still updated.
    if (ctx.liveStatus) ctx.liveStatus->ShowLiveStatus(status);
}

void LiveStatusCodec::Encode(CodecContext &, std::span<uint8_t>)
{
    throw CodecError("the live status is never written");
}

TError LiveStatusCodec::MapFailure(TError exchange) const
{
    // The default branch also takes in codes added to TError later, so a new code that must reach
    // the caller unchanged needs its own case here.
    switch (exchange) {
    case TError::SENDFAULT:
        return TError::LOGOUT;
    case TError::USER_KEYBOARD:
    case TError::TELENABLE:
    case TError::REPLY:
        return exchange;
    default:
        return TError::DATACORRUPT;
    }
}

void RegisterLiveStatusSection(CodecRegistry &registry)
{
    registry.Register(kStepLiveStatus, std::make_unique<LiveStatusCodec>());
}

} // namespace lnk::livestatus
