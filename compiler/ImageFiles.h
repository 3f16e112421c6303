#pragma once
// File services of the image build: copying an image file into the plain
// folder and the length of a written image.

#include <cstddef>
#include <optional>
#include <string>

// Copies the file (atomically replacing an existing target); false when the
// source cannot be read or the target cannot be written.
bool g_fCopyImageFile(const std::string& from, const std::string& to);
// The file's length; none when it cannot be read.
std::optional<size_t> g_fImageFileSize(const std::string& path);
