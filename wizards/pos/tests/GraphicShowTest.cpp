// The trajectory display drawn into an image and compared with the stored one.

#include "wizards/pos/GraphicShow.h"

#include "tests/support/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(GraphicShow, APathOfLinesAndArcsDrawsAsStoredWithItsMarkedSegment)
{
    CGraphicShow view;
    const int centreX[] = {0, 100, 0, 50};
    const int centreY[] = {0, 100, 0, 250};
    const int startX[] = {0, 100, 200, 100};
    const int startY[] = {0, 0, 100, 200};
    const int endX[] = {100, 200, 100, 0};
    const int endY[] = {0, 100, 200, 300};
    const int type[] = {1, 3, 1, 2};
    ASSERT_TRUE(view.DrawTrajectory(centreX, centreY, startX, startY, endX, endY, type, 4, 2, true));
    ASSERT_EQ(4u, view.Segments().size());
    QImage image(320, 240, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        view.Render(painter, image.rect());
    }
    g_fExpectMatchesReference(image, POS_TEST_DATA "/trajectory.png", 0, 0.0); // the very same pixels
    // The marked segment is drawn in its colour, the others in the path's.
    int marked = 0, path = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            marked += image.pixel(x, y) == CGraphicShow::k_rgbMarked;
            path += image.pixel(x, y) == CGraphicShow::k_rgbPath;
        }
    EXPECT_GT(marked, 100);
    EXPECT_GT(path, 300);
}
