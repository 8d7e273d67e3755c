// An ordered list of pictures with a component name (`ImageList2`, `ImageList4`).
#pragma once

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
