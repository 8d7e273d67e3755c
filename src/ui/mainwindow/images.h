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

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>

class TImageList : public QObject
{
    Q_OBJECT
  public:
    explicit TImageList(const QString &name, QVector<QPixmap> images, QObject *parent = nullptr)
        : QObject(parent), m_images(std::move(images))
    {
        setObjectName(name);
    }
    int Count() const { return int(m_images.size()); }
    // The picture of an index; a null pixmap outside 0..Count()-1.
    QPixmap Get(int index) const
    {
        return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
    }

  private:
    QVector<QPixmap> m_images;
};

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
