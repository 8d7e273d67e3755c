// The program's pictures, drawn here: the program icon, the tool bar images, the page image list, the
// busy animation and the about window's pictures.
//
//   TImageList: an ordered list of pictures with a component name (`ImageList2`, `ImageList4`).
//   ProgramIcon()            icon resource 1: the window icon of every window
//   ActionImages()           tool bar images by image index (ActionImage enum); index 7 is the live
//                            status command while a transfer runs, 8 the same command at rest
//   PageImages()             `ImageList2`: 17 pictures; 14 no installation open, 15 the panel matches
//                            the open installation, 16 an installation is open (or another panel)
//   AnimationImages()        `ImageList4`: the busy animation frames (frame 0 at rest)
//   AboutBanner(), AboutEmblem(), AboutPicture()   the about window's three pictures
#pragma once

#include "ui/widgets/imagelist.h"

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>

enum ActionImage {
    ImgCatalogue = 0,
    ImgSave = 1,
    ImgGetPage = 2,
    ImgSendPage = 3,
    ImgGetAll = 4,
    ImgSendAll = 5,
    ImgExit = 6,
    ImgLiveBusy = 7,
    ImgLiveIdle = 8,
    ImgTestRecv = 9,
    ImgTestSend = 10,
    ImgActionCount = 11
};

QIcon ProgramIcon();
QVector<QPixmap> ActionImages();
QVector<QPixmap> PageImages();
QVector<QPixmap> AnimationImages();
QPixmap AboutBanner();
QPixmap AboutEmblem();
QPixmap AboutPicture();
