// The nine window styles of the "Appearance" menu, as our own palettes over Qt's Fusion style.
//
//   ApplyStyle("Obsidian")   Fusion with the Obsidian palette for the whole program; false (nothing
//                            changed) for a name that is not one of StyleNames()
//   StylePalette(name)       the palette of a style ("Windows" is Fusion's own palette)
//   CurrentStyleName()       the style applied last (empty before the first)
#pragma once

#include <QPalette>
#include <QString>

#include <optional>

std::optional<QPalette> StylePalette(const QString &name);
bool ApplyStyle(const QString &name);
QString CurrentStyleName();
