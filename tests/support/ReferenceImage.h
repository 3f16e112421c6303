// Render-to-image tests: compares a widget's image with the stored reference
// of the name in the test's data folder. Font smoothing may differ by a
// shade: under 1 % of clearly differing pixels pass. With no reference and
// TARVIK_WRITE_REFERENCES set, the image is stored as the reference instead
// (and the test skips).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

inline int g_fDifferingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60)
                ++differing;
        }
    return differing;
}

#define TARVIK_EXPECT_LIKE_REFERENCE(image, name)                                                          \
    do {                                                                                                   \
        const QImage tarvikShot_ = (image).convertToFormat(QImage::Format_RGB32);                          \
        const QString tarvikPath_ = QStringLiteral(TARVIK_TEST_DATA_DIR "/") + QLatin1String(name);        \
        QImage tarvikExpected_(tarvikPath_);                                                               \
        if (tarvikExpected_.isNull() && qEnvironmentVariableIsSet("TARVIK_WRITE_REFERENCES")) {           \
            tarvikShot_.save(tarvikPath_);                                                                 \
            GTEST_SKIP() << "reference written";                                                           \
        }                                                                                                  \
        ASSERT_FALSE(tarvikExpected_.isNull()) << "no reference image " << (name);                        \
        tarvikExpected_ = tarvikExpected_.convertToFormat(QImage::Format_RGB32);                           \
        ASSERT_EQ(tarvikShot_.size(), tarvikExpected_.size());                                            \
        EXPECT_LT(g_fDifferingPixels(tarvikShot_, tarvikExpected_), tarvikShot_.width() * tarvikShot_.height() / 100) \
            << (name);                                                                                     \
    } while (0)
