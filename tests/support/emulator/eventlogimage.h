// The panel's event memory (section 50: 143 blocks of 63 bytes, seven records of nine bytes each)
// built from a list of events; the records after the last are zeros (an empty memory).
//
//   emu::ServeEventLog(panel, {{3, 2, 10, 30, 14, 3, 24, 5, 0x82}, {1, 0, 11, 0, 15, 3, 24, 0, 0x01}});
#pragma once

#include <cstdint>
#include <vector>

namespace emu {

class PanelEmulator;

inline constexpr int kEventLogBlocks = 143;
inline constexpr int kEventLogBlockLength = 63;
inline constexpr int kEventRecordLength = 9;

// One record as the panel stores it.
struct EventRecord
{
    uint8_t id = 0;
    uint8_t arg = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t day = 0;
    uint8_t month = 0;
    uint8_t year = 0; // minus 2000
    uint8_t second = 0;
    uint8_t flags = 0; // bits 0..6 the category, bit 7 not yet read

    std::vector<uint8_t> Bytes() const { return {id, arg, hour, minute, day, month, year, second, flags}; }
};

// The whole memory, 143 x 63 bytes, record i at 9 x i; at most 1,001 records are taken.
std::vector<uint8_t> EventLogImage(const std::vector<EventRecord> &records);
// Serves that memory as the 143 blocks of section 50.
void ServeEventLog(PanelEmulator &panel, const std::vector<EventRecord> &records);
// Serves a raw memory image (cut or zero-padded to 143 x 63 bytes).
void ServeEventLogImage(PanelEmulator &panel, std::vector<uint8_t> image);

} // namespace emu
