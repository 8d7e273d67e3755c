// The panel's live state as the live-status step decoded it, and the interface the link hands it to.
//
//   class Frame : public lnk::LiveStatusSink {
//       void ShowLiveStatus(const lnk::LiveStatus &status) override;   // LEDs, bars, labels, grids
//   };
//   link.SetLiveStatusSink(&frame);
//
// The link owns the interface and includes no widget; the live-status frame of the TEST page
// implements it. ShowLiveStatus is called once per complete pass of the seven parts, on the
// user-interface thread inside a runner tick, and never for a part that failed. The texts are the
// panel's own characters (NUL characters dropped): show them as plain text.
#pragma once

#include <QString>

#include <array>

namespace lnk {

// Counts of the radio slots by kind, as the live-status frame lists them.
inline constexpr int kLiveRemotes = 40;
inline constexpr int kLiveSirens = 8;
inline constexpr int kLiveDevices = 64;
inline constexpr int kLiveKeypads = 8;
inline constexpr int kLiveRadioSlots = 120;

// The LED entries of one radio device: 0 tamper ("T"), 1 supervision lost ("S"), 2..6 inputs 1..5.
inline constexpr int kRadioLedEntries = 7;
using RadioLeds = std::array<bool, kRadioLedEntries>;

struct LiveStatus
{
    std::array<bool, 64> Zones{};   // zone z (1..64) at z - 1; true = active
    std::array<bool, 16> Outputs{}; // output o (1..16) at o - 1

    QString Operator; // GSM operator name (33 characters as sent)
    QString Credit;   // remaining credit (6 characters as sent)
    QString Firmware; // 4 characters
    QString Hardware; // 4 characters

    int SignalLevel = 0;    // 0..7
    int BatteryLevel = 0;   // 0..7
    int SignalPercent = 0;  // SignalLevel x 25: up to 175
    int BatteryPercent = 0; // BatteryLevel x 20: up to 140
    bool MainsFailure = false;
    bool SystemTamper = false;
    bool LineTamper = false;
    bool PeripheralTamper = false;

    int System = 0;    // panel type id, 0..15
    int SystemMod = 0; // radio series (SPECIAL_VER ordinal), 0..15

    // Radio devices by kind, at their status-frame index.
    std::array<RadioLeds, kLiveSirens> LED_SIRENA{};
    std::array<RadioLeds, kLiveDevices> LED_DEVICE{};
    std::array<RadioLeds, kLiveKeypads> LED_KEYBOARD{};
    std::array<int, kLiveRemotes> BARGRAF_BAT_TELEC{};
    std::array<int, kLiveRemotes> BARGRAF_SIG_TELEC{};
    std::array<int, kLiveSirens> BARGRAF_BAT_SIRENA{};
    std::array<int, kLiveSirens> BARGRAF_SIG_SIRENA{};
    std::array<int, kLiveDevices> BARGRAF_BAT_DEVICE{};
    std::array<int, kLiveDevices> BARGRAF_SIG_DEVICE{};
    std::array<int, kLiveKeypads> BARGRAF_BAT_KEYBOARD{};
    std::array<int, kLiveKeypads> BARGRAF_SIG_KEYBOARD{};

    friend bool operator==(const LiveStatus &, const LiveStatus &) = default;
};

// Where a radio slot (1..120) of the panel's list appears on the live-status frame.
enum class RadioKind { None, Remote, Siren, Device, Keypad };
struct RadioSlot
{
    RadioKind kind = RadioKind::None;
    int index = -1; // in the arrays of that kind
};
constexpr RadioSlot RadioSlotOf(int slot)
{
    if (slot >= 1 && slot <= 20) return {RadioKind::Remote, slot - 1};
    if (slot >= 21 && slot <= 24) return {RadioKind::Siren, slot - 21};
    if (slot >= 25 && slot <= 56) return {RadioKind::Device, slot - 25};
    if (slot >= 57 && slot <= 60) return {RadioKind::Keypad, slot - 57};
    if (slot >= 61 && slot <= 80) return {RadioKind::Remote, slot - 41};
    if (slot >= 81 && slot <= 84) return {RadioKind::Siren, slot - 77};
    if (slot >= 85 && slot <= 116) return {RadioKind::Device, slot - 53};
    if (slot >= 117 && slot <= 120) return {RadioKind::Keypad, slot - 113};
    return {};
}

class LiveStatusSink
{
  public:
    virtual ~LiveStatusSink() = default;
    virtual void ShowLiveStatus(const LiveStatus &status) = 0;
};

} // namespace lnk
