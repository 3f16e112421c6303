#pragma once
// The tables' render tests: an image compared with a stored reference of the
// test's data folder (tests/support/ReferenceImage.h says how a missing one
// fails and how a first one is written). Font smoothing may differ by a
// shade: up to 1 % of clearly differing pixels pass.

#include "tests/support/ReferenceImage.h"

#include <string>

// Pixels that differ clearly between two images of one size.
inline int differingPixels(const QImage& a, const QImage& b) { return g_fDifferingPixels(a, b, 60); }

// Compares an image with the stored reference of the name.
inline void expectLikeReference(const QImage& image, const char* name, const char* file = __builtin_FILE(),
                                int line = __builtin_LINE())
{
    g_fExpectMatchesReference(image, std::string(TARVIK_TEST_DATA_DIR "/") + name, 60, 0.01, file, line);
}
