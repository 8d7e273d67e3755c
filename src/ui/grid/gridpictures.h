// The pictures drawn at the left edge of the grids' cells, in one image list apart from the status
// bar's: the index of each picture is its number in the pages' painting rules. The radio device
// picture has a list of its own.
//
//   DrawCellPicture(cell, GridPictures().Get(int(GridPicture::BoardZone)));
#pragma once

#include "ui/widgets/imagelist.h"

enum class GridPicture {
    MissingExpansion = 0, // the expansion module of the zone or output does not exist
    BoardZone = 3,        // a zone of the panel board
    BoardOutput = 7,      // an output of the panel board
    RadioZone = 9,        // a radio zone
    Unavailable = 14,     // on a disabled expansion, or beyond the expansions
    KeypadKey = 29,       // a keypad key (M1/M2) is named like the zone or output
    ExpansionItem = 30,   // a zone or output of an enabled expansion
};

// The grid pictures (`ImageList2` of the pages), index = GridPicture; indexes without a picture are
// null.
const TImageList &GridPictures();
QPixmap GridPictureOf(GridPicture picture);
// The radio device picture (`ImageList3` 0): a zone taken by a radio device.
QPixmap RadioDevicePicture();
