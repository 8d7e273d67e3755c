/*
 * Lays event records out as one fixed-size memory image and hands it to the panel emulator block
 * by block. ServeEventLog chains the two steps, while ServeEventLogImage also accepts a hand-made
 * image.
 */
#include "emulator/eventlogimage.h"

#include "emulator/panelemulator.h"

#include <algorithm>

namespace emu {

std::vector<uint8_t> EventLogImage(const std::vector<EventRecord> &records)
{
    std::vector<uint8_t> image(std::size_t(kEventLogBlocks) * kEventLogBlockLength, 0);
    // Records that do not fit are dropped from the end, and unused space stays zero.
    const std::size_t count = std::min(records.size(), image.size() / kEventRecordLength);
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> bytes = records[i].Bytes();
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(i * kEventRecordLength));
    }
    return image;
}

void ServeEventLogImage(PanelEmulator &panel, std::vector<uint8_t> image)
{
    // Padding or cutting to the full size keeps every block's range below inside the image.
    image.resize(std::size_t(kEventLogBlocks) * kEventLogBlockLength, 0);
    for (int b = 0; b < kEventLogBlocks; ++b) {
        const auto from = image.begin() + static_cast<long>(b) * kEventLogBlockLength;
        panel.SetPart(50, b, std::vector<uint8_t>(from, from + kEventLogBlockLength));
    }
}

void ServeEventLog(PanelEmulator &panel, const std::vector<EventRecord> &records)
{
    ServeEventLogImage(panel, EventLogImage(records));
}

} // namespace emu
