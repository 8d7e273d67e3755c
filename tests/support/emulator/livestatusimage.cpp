/*
 * Packs a status description into one flat byte image and hands it to the emulator as section 1.
 * The image starts as zeros, so the helpers only write text and set bits. Serving is a separate
 * step, which lets a test pass in bytes it built or altered itself.
 */
#include "emulator/livestatusimage.h"

#include "emulator/panelemulator.h"

#include <algorithm>

namespace emu {

namespace {

constexpr int kParts = 7;
constexpr std::size_t kPartLength = 64;

void PutText(std::vector<uint8_t> &image, std::size_t offset, std::size_t width, const std::string &text)
{
    for (std::size_t i = 0; i < std::min(width, text.size()); ++i)
        image[offset + i] = static_cast<uint8_t>(text[i]);
}

// Numbers count from 1, lowest bit first: output 10 with first = 8 gives byte 8 + 9 / 8 = 9 and
// bit 9 % 8 = 1. A number outside 1..count is ignored, so it cannot spill into the next field.
void PutBit(std::vector<uint8_t> &image, std::size_t first, int number, int count)
{
    if (number < 1 || number > count) return;
    image[first + std::size_t((number - 1) / 8)] |= static_cast<uint8_t>(1u << ((number - 1) % 8));
}

} // namespace

std::vector<uint8_t> LiveStatusImage(const LiveStatusDescription &d)
{
    std::vector<uint8_t> image(kParts * kPartLength, 0x00);
    for (int z : d.activeZones)
        PutBit(image, 0, z, 64);
    for (int o : d.activeOutputs)
        PutBit(image, 8, o, 16);
    PutText(image, 11, 33, d.operatorName);
    PutText(image, 44, 6, d.credit);
    PutText(image, 50, 4, d.firmware);
    PutText(image, 54, 4, d.hardware);
    // Signal 5 and battery 4 with mains present give 0x05 | 0x40 = 0x45.
    image[58] = static_cast<uint8_t>((d.signalLevel & 0x07) | (d.mainsFailure ? 0x08 : 0) |
                                     ((d.batteryLevel & 0x07) << 4));
    image[59] = static_cast<uint8_t>((d.systemTamper ? 1 : 0) | (d.lineTamper ? 2 : 0) |
                                     (d.peripheralTamper ? 4 : 0));
    image[60] = static_cast<uint8_t>((d.typeId & 0x0F) | ((d.series & 0x0F) << 4));
    for (int slot = 1; slot <= 120; ++slot) {
        const auto state = d.slotStates.find(slot);
        const auto level = d.slotLevels.find(slot);
        // Slots count from 1, so states fill bytes 192..311 and levels 320..439.
        image[191 + std::size_t(slot)] = state == d.slotStates.end() ? 0xFF : state->second;
        image[319 + std::size_t(slot)] = level == d.slotLevels.end() ? 0x00 : level->second;
    }
    return image;
}

void ServeLiveStatusImage(PanelEmulator &panel, const std::vector<uint8_t> &image)
{
    panel.SetSection(1, kParts, int(kPartLength));
    for (int p = 0; p < kParts; ++p) {
        // A fresh zeroed part each time: an image that ends early leaves zeros behind it.
        std::vector<uint8_t> part(kPartLength, 0x00);
        const std::size_t from = std::size_t(p) * kPartLength;
        for (std::size_t i = 0; i < kPartLength && from + i < image.size(); ++i)
            part[i] = image[from + i];
        panel.SetPart(1, p, part);
    }
}

void ServeLiveStatus(PanelEmulator &panel, const LiveStatusDescription &description)
{
    ServeLiveStatusImage(panel, LiveStatusImage(description));
}

} // namespace emu
