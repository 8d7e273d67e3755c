// Window places restored from the settings are kept on the screen that is there now.
//
//   KeepInside(wanted, available)  the rectangle moved (and shrunk when it is larger) so that it lies
//                                  wholly inside `available`; a rectangle already inside is unchanged
//   KeepOnScreen(wanted)           the same against the available area of the screen the rectangle
//                                  overlaps most, or of the primary screen when it overlaps none
#pragma once

#include <QRect>

QRect KeepInside(const QRect &wanted, const QRect &available);
QRect KeepOnScreen(const QRect &wanted);
