#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace emu {

// "02 00 01" -> {0x02, 0x00, 0x01}; blanks separate the bytes.
inline std::vector<uint8_t> Hex(const std::string &text)
{
    std::vector<uint8_t> out;
    for (const QString &item : QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(item.toUInt(nullptr, 16)));
    return out;
}

// A section image: the bytes of `hex`, then `fill` up to `length` bytes.
inline std::vector<uint8_t> Image(const std::string &hex, std::size_t length, uint8_t fill)
{
    std::vector<uint8_t> bytes = Hex(hex);
    bytes.resize(length, fill);
    return bytes;
}

// {0x02, 0x00} -> "02 00".
inline std::string HexText(std::span<const uint8_t> bytes)
{
    QStringList items;
    for (uint8_t b : bytes)
        items << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return items.join(u' ').toStdString();
}

} // namespace emu
