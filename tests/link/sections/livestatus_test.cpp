// The live-status image decoded into its value: a crafted image at the byte and slot-range edges.
#include "link/sections/livestatus.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lnk;
using namespace lnk::livestatus;

namespace {

// Each case starts from this blank image and sets just the bytes it is about, so a difference in
// the decoded value can be traced to those bytes.
std::vector<uint8_t> Zeros()
{
    return std::vector<uint8_t>(kImageSize, 0x00);
}

LiveStatus Decode(const std::vector<uint8_t> &image)
{
    return DecodeLiveStatus(image);
}

// The list holds positions in RadioLeds, 0 to 6, not bits of the state byte. Positions left out
// stay false, so an empty list means every LED off.
RadioLeds Leds(std::initializer_list<int> on)
{
    RadioLeds leds{};
    for (int i : on)
        leds[std::size_t(i)] = true;
    return leds;
}

} // namespace

TEST(LiveStatusDecode, AllZeroImage)
{
    const LiveStatus s = Decode(Zeros());
    EXPECT_EQ(s.Zones, (std::array<bool, 64>{}));
    EXPECT_EQ(s.Outputs, (std::array<bool, 16>{}));
    EXPECT_EQ(s.Operator, QString()); // NUL characters are dropped
    EXPECT_EQ(s.Credit, QString());
    EXPECT_EQ(s.SignalPercent, 0);
    EXPECT_EQ(s.BatteryPercent, 0);
    EXPECT_FALSE(s.MainsFailure || s.SystemTamper || s.LineTamper || s.PeripheralTamper);
    EXPECT_EQ(s.System, 0);
    for (const auto *leds : {&s.LED_SIRENA[0], &s.LED_DEVICE[63], &s.LED_KEYBOARD[7]})
        EXPECT_EQ(*leds, RadioLeds{});
    // Level 0: battery 10 %, signal 0 % for every kind.
    for (int i = 0; i < kLiveRemotes; ++i) {
        EXPECT_EQ(s.BARGRAF_BAT_TELEC[std::size_t(i)], 10);
        EXPECT_EQ(s.BARGRAF_SIG_TELEC[std::size_t(i)], 0);
    }
    EXPECT_EQ(s.BARGRAF_BAT_DEVICE[0], 10);
    EXPECT_EQ(s.BARGRAF_BAT_SIRENA[7], 10);
    EXPECT_EQ(s.BARGRAF_BAT_KEYBOARD[3], 10);
    EXPECT_EQ(s.BARGRAF_SIG_KEYBOARD[3], 0);

    // An image one byte short must end in CodecError, not in a partly filled value.
    EXPECT_THROW(DecodeLiveStatus(std::vector<uint8_t>(kImageSize - 1, 0)), CodecError);
}

// Bits count from the lowest: zone z is bit (z - 1) % 8 of byte (z - 1) / 8, and the outputs
// follow the same way from byte 8. 0x81 reads alike in both bit orders, so 0x01 in byte 1 settles
// it: counted from the top it would be zone 16, not 9.
TEST(LiveStatusDecode, ZoneAndOutputBitsAtTheByteEdges)
{
    auto image = Zeros();
    image[0] = 0x81;  // zones 1 and 8
    image[1] = 0x01;  // zone 9
    image[7] = 0x80;  // zone 64
    image[8] = 0x01;  // output 1
    image[9] = 0x80;  // output 16
    image[10] = 0xFF; // not used
    const LiveStatus s = Decode(image);
    for (int z = 1; z <= 64; ++z)
        EXPECT_EQ(s.Zones[std::size_t(z - 1)], z == 1 || z == 8 || z == 9 || z == 64) << "zone " << z;
    for (int o = 1; o <= 16; ++o)
        EXPECT_EQ(s.Outputs[std::size_t(o - 1)], o == 1 || o == 16) << "output " << o;
}

// The texts lie back to back with no separator: operator in bytes 11 to 43, credit 44 to 49,
// firmware 50 to 53, hardware 54 to 57. A wrong start or length would pull in a neighbour's
// character, such as the x in byte 10.
TEST(LiveStatusDecode, TextsTakeEveryCharacterOfTheirSlots)
{
    auto image = Zeros();
    image[10] = 'x'; // before the operator
    for (int i = 0; i < 33; ++i)
        image[std::size_t(11 + i)] = uint8_t('A' + i % 26);
    image[12] = 0x00; // dropped
    image[43] = 0xD1; // 'Ñ' in the panel's code page, the last operator character
    for (int i = 0; i < 6; ++i)
        image[std::size_t(44 + i)] = uint8_t("  9.75"[i]);
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(50 + i)] = uint8_t("1.23"[i]);
        image[std::size_t(54 + i)] = uint8_t("4.56"[i]);
    }
    const LiveStatus s = Decode(image);
    // A NUL inside the text does not end it: the 33 bytes give 32 characters, with only the B of
    // byte 12 gone. The leading spaces of the credit are kept as well.
    EXPECT_EQ(s.Operator, QString::fromUtf8("ACDEFGHIJKLMNOPQRSTUVWXYZABCDEFÑ"));
    EXPECT_EQ(s.Credit, "  9.75");
    EXPECT_EQ(s.Firmware, "1.23");
    EXPECT_EQ(s.Hardware, "4.56");
}

TEST(LiveStatusDecode, LevelTamperAndTypeBytes)
{
    struct Case
    {
        int offset;
        uint8_t value;
        int signal, battery;
        bool mains, systemTamper, lineTamper, peripheralTamper;
        int system, series;
    };
    // Byte 58 packs three values: bits 0 to 2 times 25 are the signal, bit 3 is the mains failure,
    // bits 4 to 6 times 20 are the battery. 0x57 gives 7 * 25 = 175 and 5 * 20 = 100. In byte 60
    // the low nibble is the system and the high one the series.
    const Case cases[] = {
        {58, 0x57, 175, 100, false, false, false, false, 0, 0}, // over 100 passed on
        {58, 0x08, 0, 0, true, false, false, false, 0, 0},
        {58, 0x71, 25, 140, false, false, false, false, 0, 0},
        {58, 0x80, 0, 0, false, false, false, false, 0, 0}, // bit 7 unused
        {59, 0x01, 0, 0, false, true, false, false, 0, 0},
        {59, 0x02, 0, 0, false, false, true, false, 0, 0},
        {59, 0x04, 0, 0, false, false, false, true, 0, 0},
        {59, 0xF8, 0, 0, false, false, false, false, 0, 0},
        {60, 0x18, 0, 0, false, false, false, false, 8, 1},
        {60, 0xF1, 0, 0, false, false, false, false, 1, 15},
        {60, 0x0F, 0, 0, false, false, false, false, 15, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.offset << " = " << int(c.value));
        auto image = Zeros();
        image[std::size_t(c.offset)] = c.value;
        const LiveStatus s = Decode(image);
        EXPECT_EQ(s.SignalPercent, c.signal);
        EXPECT_EQ(s.BatteryPercent, c.battery);
        EXPECT_EQ(s.MainsFailure, c.mains);
        EXPECT_EQ(s.SystemTamper, c.systemTamper);
        EXPECT_EQ(s.LineTamper, c.lineTamper);
        EXPECT_EQ(s.PeripheralTamper, c.peripheralTamper);
        EXPECT_EQ(s.System, c.system);
        EXPECT_EQ(s.SystemMod, c.series);
    }
}

TEST(LiveStatusDecode, RadioLevelNibbles)
{
    // The battery scale starts one step higher than the signal scale: nibble n gives (n + 1) * 10
    // up to 9 and stays at 100 for 10, while the signal is n * 10. Nibbles 11 to 15 give 0 on
    // both.
    const int battery[16] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 0, 0, 0, 0, 0};
    const int signal[16] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 0, 0, 0, 0};
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(RadioBatteryPercent(n), battery[n]) << n;
        EXPECT_EQ(RadioSignalPercent(n), signal[n]) << n;
    }
}

// Every slot-range boundary with state and level bytes: the values land in the array of the
// slot's kind at its index and nowhere else; remote controls show no state.
TEST(LiveStatusDecode, SlotStatesAndLevelsAtEveryRangeBoundary)
{
    struct Slot
    {
        int slot;
        RadioKind kind;
        int index;
    };
    // Slots count from 1 in two runs of 60, each with 20 remotes, 4 sirens, 32 devices and 4
    // keypads. The second run continues the index of each kind, so slot 85, its first device, has
    // index 32.
    const Slot boundaries[] = {
        {1, RadioKind::Remote, 0},   {20, RadioKind::Remote, 19},  {21, RadioKind::Siren, 0},
        {24, RadioKind::Siren, 3},   {25, RadioKind::Device, 0},   {56, RadioKind::Device, 31},
        {57, RadioKind::Keypad, 0},  {60, RadioKind::Keypad, 3},   {61, RadioKind::Remote, 20},
        {80, RadioKind::Remote, 39}, {81, RadioKind::Siren, 4},    {84, RadioKind::Siren, 7},
        {85, RadioKind::Device, 32}, {116, RadioKind::Device, 63}, {117, RadioKind::Keypad, 4},
        {120, RadioKind::Keypad, 7},
    };
    struct Bytes
    {
        uint8_t state, level;
        RadioLeds leds;
        int battery, signal;
    };
    // State bit 7 lights LED 0, bit 6 LED 1, and bits 0 to 4 LEDs 2 to 6. 0xFF is a special case
    // that clears the LEDs but leaves the levels in force. The low nibble of the level is the
    // battery and the high one the signal: 0x88 gives 90 and 80.
    const Bytes bytes[] = {
        {0xFF, 0xA9, Leds({}), 100, 100},             // unused slot: every LED off
        {0x20, 0xB0, Leds({}), 10, 0},                // bit 5 alone shows nothing
        {0xC1, 0x88, Leds({0, 1, 2}), 90, 80},        // tamper, supervision, input 1
        {0x1F, 0x99, Leds({2, 3, 4, 5, 6}), 100, 90}, // inputs 1..5
        {0x80, 0x0B, Leds({0}), 0, 0},
    };
    const LiveStatus base = Decode(Zeros());
    for (const Slot &where : boundaries) {
        // These must hold before going on, because the index selects the array element that is
        // changed in the expected value below.
        ASSERT_EQ(RadioSlotOf(where.slot).kind, where.kind);
        ASSERT_EQ(RadioSlotOf(where.slot).index, where.index);
        for (const Bytes &b : bytes) {
            SCOPED_TRACE(testing::Message()
                         << "slot " << where.slot << " state " << int(b.state) << " level " << int(b.level));
            auto image = Zeros();
            // States start at byte 192 and levels at byte 320, one byte per slot, so slot 120 uses
            // bytes 311 and 439.
            image[std::size_t(191 + where.slot)] = b.state;
            image[std::size_t(319 + where.slot)] = b.level;
            LiveStatus expected = base;
            const auto i = std::size_t(where.index);
            switch (where.kind) {
            case RadioKind::Remote:
                expected.BARGRAF_BAT_TELEC[i] = b.battery;
                expected.BARGRAF_SIG_TELEC[i] = b.signal;
                break;
            case RadioKind::Siren:
                expected.LED_SIRENA[i] = b.leds;
                expected.BARGRAF_BAT_SIRENA[i] = b.battery;
                expected.BARGRAF_SIG_SIRENA[i] = b.signal;
                break;
            case RadioKind::Device:
                expected.LED_DEVICE[i] = b.leds;
                expected.BARGRAF_BAT_DEVICE[i] = b.battery;
                expected.BARGRAF_SIG_DEVICE[i] = b.signal;
                break;
            case RadioKind::Keypad:
                expected.LED_KEYBOARD[i] = b.leds;
                expected.BARGRAF_BAT_KEYBOARD[i] = b.battery;
                expected.BARGRAF_SIG_KEYBOARD[i] = b.signal;
                break;
            case RadioKind::None:
                break;
            }
            // Comparing the whole value with the changed base also catches a level or LED written
            // to another slot or kind.
            EXPECT_TRUE(Decode(image) == expected);
        }
    }
    EXPECT_EQ(RadioSlotOf(0).kind, RadioKind::None);
    EXPECT_EQ(RadioSlotOf(121).kind, RadioKind::None);
}

TEST(LiveStatusDecode, ResultMapping)
{
    const LiveStatusCodec codec;
    // The mapping is meant for one pass over an exchange result: SENDFAULT becomes LOGOUT, but
    // LOGOUT as input becomes DATACORRUPT, so mapping twice would lose the send fault.
    const std::pair<TError, TError> cases[] = {
        {TError::SENDFAULT, TError::LOGOUT},           {TError::USER_KEYBOARD, TError::USER_KEYBOARD},
        {TError::TELENABLE, TError::TELENABLE},        {TError::REPLY, TError::REPLY},
        {TError::LOGOUT, TError::DATACORRUPT},         {TError::DATACORRUPT, TError::DATACORRUPT},
        {TError::INVALID_PACKET, TError::DATACORRUPT}, {TError::LOGTIMEOUT, TError::DATACORRUPT},
        {TError::LOGINUSER, TError::DATACORRUPT},
    };
    for (const auto &[exchange, step] : cases)
        EXPECT_EQ(codec.MapFailure(exchange), step) << int(exchange);
}
