#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file
// beside the target, is flushed to disk and renamed over the target, so a
// failed or interrupted save leaves the previous file as it was.

#include <string>
#include <string_view>

namespace platform {

bool g_fReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);
bool g_fWriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

} // namespace platform
