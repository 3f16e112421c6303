#pragma once
// Drawing tests against a stored reference picture: the image is compared
// pixel by pixel with a tolerance, since font rasterisation may move a few
// pixels while a drawing change moves many more. TARVIK_UPDATE_REFERENCE in
// the environment writes the image as the new reference instead.

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Expects the image to match the reference file (size, and fewer than one
// pixel in 200 off by more than the colour tolerance).
inline void g_fExpectMatchesReference(const QImage& image, const std::string& path)
{
    if (std::getenv("TARVIK_UPDATE_REFERENCE")) image.save(QString::fromStdString(path));
    QImage reference(QString::fromStdString(path));
    ASSERT_FALSE(reference.isNull()) << "missing reference " << path;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage shown = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96)
                ++differing;
        }
    EXPECT_LT(differing, shown.width() * shown.height() / 200) << differing << " pixels differ";
}
