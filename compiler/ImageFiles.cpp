/*
 * Image bytes are copied whole through memory, so a failed read returns before the target is
 * touched, and a failed length query becomes an empty optional, not an exception.
 */
#include "compiler/ImageFiles.h"

#include "platform/AtomicFile.h"

#include <filesystem>
#include <system_error>

bool g_fCopyImageFile(const std::string& from, const std::string& to)
{
    std::string bytes;
    return platform::g_fReadWholeFile(from, bytes) && platform::g_fWriteFileAtomic(to, bytes);
}

std::optional<size_t> g_fImageFileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return static_cast<size_t>(size);
}
