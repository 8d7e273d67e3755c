// The panel's live-status image (section 1: seven parts of 64 bytes) built from a small description.
//
//   emu::LiveStatusDescription d;          // an LT560 of the 560 radio series, nothing active
//   d.activeZones = {3, 64};
//   d.slotStates[25] = 0x81;               // first radio device: tamper and input 1
//   emu::ServeLiveStatus(panel, d);
//
// Every emulator serves the default description from the start.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emu {

class PanelEmulator;

struct LiveStatusDescription
{
    int typeId = 8;                        // low nibble of byte 60
    int series = 1;                        // high nibble of byte 60 (1: the 560 radio series)
    std::vector<int> activeZones;          // 1..64
    std::vector<int> activeOutputs;        // 1..16
    std::string operatorName = "MOVISTAR"; // 33 bytes, zero-padded
    std::string credit = "12.50";          // 6 bytes, zero-padded
    std::string firmware = "1.02";
    std::string hardware = "2.00";
    int signalLevel = 5;  // 0..7
    int batteryLevel = 4; // 0..7
    bool mainsFailure = false;
    bool systemTamper = false;
    bool lineTamper = false;
    bool peripheralTamper = false;
    std::map<int, uint8_t> slotStates; // slot 1..120; a slot not named is unused (0xFF)
    std::map<int, uint8_t> slotLevels; // slot 1..120; a slot not named reads 0x00
};

// The 448 bytes of the image.
std::vector<uint8_t> LiveStatusImage(const LiveStatusDescription &description);

// The image cut into its seven parts, served as section 1.
void ServeLiveStatus(PanelEmulator &panel, const LiveStatusDescription &description = {});
void ServeLiveStatusImage(PanelEmulator &panel, const std::vector<uint8_t> &image);

} // namespace emu
