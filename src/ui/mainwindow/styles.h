// The nine window styles of the "Appearance" menu, as our own palettes over Qt's Fusion style.
//
//   ApplyStyle("Obsidian")   Fusion with the Obsidian palette for the whole program; false (nothing
//                            changed) for a name that is not one of StyleNames()
//   StylePalette(name)       the palette of a style ("Windows" is Fusion's own palette)
//   CurrentStyleName()       the style applied last (empty before the first)
//
// Every style is legible: text roles reach a contrast ratio of MinimumContrast (4.5:1, the ratio of
// relative luminances as the web's accessibility guidelines define it) against the backgrounds they
// are drawn on, disabled text included; the palettes are corrected where their own colours fall short.
//
//   ContrastRatio(a, b)              1.0 .. 21.0
//   Legible(colour, backgrounds)     the colour, or the nearest darker or lighter shade of it, that
//                                    reaches MinimumContrast against every background
//   ActiveTabBackground(palette)     what Fusion fills the current tab with
//   ActiveTabTextColour(palette)     the text colour of a highlighted (active) tab
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <initializer_list>
#include <optional>

inline constexpr double MinimumContrast = 4.5;

double ContrastRatio(const QColor &a, const QColor &b);
QColor Legible(const QColor &colour, std::initializer_list<QColor> backgrounds,
               double ratio = MinimumContrast);
QColor ActiveTabBackground(const QPalette &palette);
QColor ActiveTabTextColour(const QPalette &palette);

std::optional<QPalette> StylePalette(const QString &name);
bool ApplyStyle(const QString &name);
QString CurrentStyleName();
