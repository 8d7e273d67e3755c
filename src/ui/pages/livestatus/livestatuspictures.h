// The pictures of the live-status frame, drawn here.
//
//   LiveLedPictures()    `ImageList1`, 22 x 22: 0 blue round LED, 1 red round LED, 2 blue rectangular
//                        LED, 3 red rectangular LED
//   LiveLevelPictures()  `ImageList2`, 64 x 32: 0 a battery, 1 an antenna with radio waves
//
// The grids draw a round LED at (left - 2, top - 3) of a cell and a rectangular one at its top-left
// corner, and a level picture at (left + 20, top - 7) of a header cell of 16 pixels: each lamp and
// symbol sits where such a cell shows it.
#pragma once

#include <QPixmap>
#include <QVector>

enum LiveLedPicture { LedBlueRound = 0, LedRedRound = 1, LedBlueRect = 2, LedRedRect = 3 };
enum LiveLevelPicture { LevelBattery = 0, LevelAntenna = 1 };

QVector<QPixmap> LiveLedPictures();
QVector<QPixmap> LiveLevelPictures();
