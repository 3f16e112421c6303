#pragma once
// Compares a rendered image with a stored reference picture. Pixels whose
// channels differ by more than a small amount count as different; the
// comparison holds while the different pixels stay below a share of the
// whole. A missing reference fails, and TARVIK_WRITE_REFERENCES writes one
// (tests/support/ReferenceImage.h). On a mismatch the image and a map of the
// differences are saved beside the build for a look.

#include "tests/support/ReferenceImage.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

inline ::testing::AssertionResult g_fMatchesReference(const QImage& shot, const QString& referencePath,
                                                      const QString& failedPath, int channelTolerance = 24,
                                                      double shareTolerance = 0.005)
{
    std::string failure;
    const QImage reference = g_fReferenceImage(shot, referencePath, failure);
    if (reference.isNull())
        return ::testing::AssertionFailure() << failure;
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "size " << a.width() << "x" << a.height() << ", reference "
                                             << b.width() << "x" << b.height();
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    long long different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > channelTolerance) {
                ++different;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    const double share = static_cast<double>(different) / (static_cast<double>(a.width()) * a.height());
    if (share > shareTolerance) {
        shot.save(failedPath + ".png", "PNG");
        diff.save(failedPath + "-diff.png", "PNG");
        return ::testing::AssertionFailure() << different << " pixels (" << share * 100 << "%) differ from "
                                             << referencePath.toStdString() << "; see "
                                             << failedPath.toStdString() << "-diff.png";
    }
    return ::testing::AssertionSuccess();
}
