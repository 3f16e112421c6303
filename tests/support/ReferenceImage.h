#pragma once
// Drawing tests against a stored reference picture. A missing reference
// fails the test: the rendered image is saved in the test's working folder
// (the build tree, "rendered/<name>") for a look, and the message says
// where. A developer writes a first reference on purpose:
//
//     TARVIK_WRITE_REFERENCES=1    writes the references that are missing
//     TARVIK_WRITE_REFERENCES=all  writes every reference anew (after a
//                                  deliberate change of the look)
//
// Neither is done under CI (CI set in the environment): there a missing
// reference is a failure like any other.
//
// g_fExpectMatchesReference compares pixel by pixel with a tolerance, since
// font rasterisation may move a few pixels while a drawing change moves many
// more.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Whether this run may write references: "missing", "all" or "" (never).
inline std::string g_fReferenceWriting()
{
    if (qEnvironmentVariableIsSet("CI"))
        return {};
    const QByteArray mode = qgetenv("TARVIK_WRITE_REFERENCES");
    if (mode == "all")
        return "all";
    if (!mode.isEmpty() && mode != "0")
        return "missing";
    return {};
}

// The reference picture at `path` to compare `rendered` with. When there is
// none (and none may be written), a null image, with the reason and where
// the rendered image was saved in `failure`.
inline QImage g_fReferenceImage(const QImage& rendered, const QString& path, std::string& failure)
{
    const std::string writing = g_fReferenceWriting();
    const bool exists = QFileInfo::exists(path);
    if (writing == "all" || (writing == "missing" && !exists)) {
        if (!rendered.save(path, "PNG")) {
            failure = "cannot write the reference " + path.toStdString();
            return {};
        }
        std::printf("reference written: %s\n", path.toLocal8Bit().constData());
    }
    QImage reference(path);
    if (!reference.isNull())
        return reference;
    const QString shown = QDir::current().absoluteFilePath(QStringLiteral("rendered/") + QFileInfo(path).fileName());
    QDir().mkpath(QFileInfo(shown).absolutePath());
    const bool saved = rendered.save(shown, "PNG");
    failure = (exists ? "unreadable reference image " : "missing reference image ") + path.toStdString() +
              (saved ? "; the rendered image is " + shown.toStdString() : std::string()) +
              "; TARVIK_WRITE_REFERENCES=1 writes a missing reference";
    return {};
}

// Pixels whose red, green and blue differences add up to more than
// `tolerance` (two images of one size).
inline int g_fDifferingPixels(const QImage& a, const QImage& b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) >
                tolerance)
                ++differing;
        }
    return differing;
}

// Expects the image to match the reference file: the same size, and at most
// `share` of the pixels differing by more than `tolerance` (the sum of the
// three channels' differences). The defaults allow one pixel in 200 off by
// more than 96; 0 and 0.0 ask for the very same picture.
inline void g_fExpectMatchesReference(const QImage& image, const std::string& path, int tolerance = 96,
                                      double share = 0.005,
                                      const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const ::testing::ScopedTrace caller(file, line, "compared here");
    std::string failure;
    const QImage reference = g_fReferenceImage(image, QString::fromStdString(path), failure);
    ASSERT_FALSE(reference.isNull()) << failure;
    ASSERT_EQ(reference.size(), image.size()) << path;
    const int differing = g_fDifferingPixels(image, reference, tolerance);
    EXPECT_LE(differing, static_cast<int>(share * image.width() * image.height()))
        << differing << " pixels differ from " << path;
}
