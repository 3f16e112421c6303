#pragma once
// The tables' render tests: an image compared with a stored reference of the
// test's data folder. Font smoothing may differ by a shade: fewer than 1 % of
// clearly differing pixels pass. With TARVIK_WRITE_REFERENCES set, a missing
// reference is written from the image instead (and the test skipped).

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

// Pixels that differ clearly between two images of one size.
inline int differingPixels(const QImage& a, const QImage& b)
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

// Compares an image with the stored reference of the name; writes the reference
// instead (and skips) when it is missing and TARVIK_WRITE_REFERENCES is set.
// Font smoothing may differ by a shade: under 1 % of clearly differing pixels pass.
inline void expectLikeReference(const QImage& image, const char* name)
{
    const QString reference = QStringLiteral(TARVIK_TEST_DATA_DIR "/") + QLatin1String(name);
    QImage expected(reference);
    if (expected.isNull() && qEnvironmentVariableIsSet("TARVIK_WRITE_REFERENCES")) {
        image.save(reference);
        GTEST_SKIP() << "reference written";
    }
    ASSERT_FALSE(expected.isNull()) << "no reference image " << name;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), expected.size());
    EXPECT_LT(differingPixels(image, expected), image.width() * image.height() / 100) << name;
}
