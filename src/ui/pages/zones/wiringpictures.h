// The zone wiring pictures "B0" .. "B15" (one per entry of ZoneTypeList: how a zone of that type is
// wired to the panel's zone terminal) and the small pictures of the zone grids, all drawn here.
//
//   QPixmap p = WiringPicture("B4");            // one resistor, 1K; null for an unknown name
//   QPoint at = WiringLabelPosition(WiringLabel::Z);  // where Label_Z sits over the picture
//   QPixmap icon = ZoneCellPicture(ZonePicture::Radio);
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

// The pictures drawn at the left edge of the zones grids' cells, by their image-list index: the
// zone list's pictures (`ImageList2` 0, 3, 9, 14, 29, 30) and the radio device picture (`ImageList3` 0).
enum class ZonePicture {
    MissingExpansion = 0, // the zone's expansion module does not exist
    BoardZone = 3,        // a zone of the panel board
    RadioZone = 9,        // a radio zone
    Unavailable = 14,     // a zone of a disabled expansion or beyond the expansions
    KeypadKey = 29,       // a keypad key (M1/M2) is named like the zone
    ExpansionZone = 30,   // a zone of an enabled expansion
    RadioDevice = 100,    // `ImageList3` 0: the zone is taken by a radio device
};
QPixmap ZoneCellPicture(ZonePicture picture);
