// The grid pictures: one list, every numbered picture present and distinct, apart from the status
// bar's list.
#include "ui/grid/gridpictures.h"
#include "ui/mainwindow/images.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(GridPictures, EveryNumberedPictureIsThereAndDistinct)
{
    const GridPicture all[] = {GridPicture::MissingExpansion, GridPicture::BoardZone,
                               GridPicture::BoardOutput,      GridPicture::RadioZone,
                               GridPicture::Unavailable,      GridPicture::KeypadKey,
                               GridPicture::ExpansionItem};
    std::vector<QImage> seen;
    for (GridPicture p : all) {
        const QPixmap pm = GridPictures().Get(int(p));
        ASSERT_FALSE(pm.isNull()) << int(p);
        for (const QImage &other : seen)
            EXPECT_NE(pm.toImage(), other) << int(p);
        seen.push_back(pm.toImage());
    }
    EXPECT_NE(RadioDevicePicture().toImage(), GridPictureOf(GridPicture::RadioZone).toImage());
    EXPECT_TRUE(GridPictures().Get(1).isNull());
    // The status bar keeps its own pictures under the same numbers.
    EXPECT_NE(PageImages().at(14).toImage(), GridPictureOf(GridPicture::Unavailable).toImage());
}
