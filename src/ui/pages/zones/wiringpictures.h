// The zone wiring pictures "B0" .. "B15" (one per entry of ZoneTypeList: how a zone of that type is
// wired to the panel's zone terminal), drawn here.
//
//   QPixmap p = WiringPicture("B4");            // one resistor, 1K; null for an unknown name
//   QPoint at = WiringLabelPosition(WiringLabel::Z);  // where Label_Z sits over the picture
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

// Pictures by name "B0" .. "B15"; a null pixmap for any other name.
QPixmap WiringPicture(const QString &name);
QPixmap WiringPicture(int type);
QSize WiringPictureSize();

// The four zone labels placed over a wiring picture: at the panel's zone terminal (Z), at its common
// terminal (Z1), at the far end of a two- or three-resistor line (Z2), at the far end of a
// one-resistor line (Z3).
enum class WiringLabel { Z, Z1, Z2, Z3 };
QPoint WiringLabelPosition(WiringLabel label);
