#pragma once
// A ladder document with its view shown on the offscreen platform.

#include "LadderTestSupport.h"

#include "editors/ladder/LadderView.h"

#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>

// Compares a drawing with the stored reference of that name in the test data
// (written anew when TARVIK_UPDATE_REFERENCE is set). Font rasterisation may
// move a few pixels; a drawing change moves many more.
inline void g_fExpectLikeReference(const QImage& image, const std::string& name)
{
    const std::string path = std::string(TARVIK_TEST_DATA_DIR) + "/" + name;
    if (std::getenv("TARVIK_UPDATE_REFERENCE")) image.save(QString::fromStdString(path));
    QImage reference(QString::fromStdString(path));
    ASSERT_FALSE(reference.isNull()) << "missing reference " << path;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96)
                ++differing;
        }
    EXPECT_LT(differing, image.width() * image.height() / 200) << differing << " pixels differ from " << name;
}

class CLadderViewFixture : public CLadderFixture {
protected:
    void SetUp() override
    {
        CLadderFixture::SetUp();
        m_view = std::make_unique<CLadderView>(&m_doc);
        m_view->resize(640, 320);
        m_view->show();
        m_view->RecalcScrollSizes();
    }
    void TearDown() override
    {
        m_view.reset();
        CLadderFixture::TearDown();
    }
    std::unique_ptr<CLadderView> m_view;
};
