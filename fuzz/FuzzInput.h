// Helpers of the fuzz harnesses: the input as a string, a private temporary
// file or folder for readers that take a path, and a check that stops the run with a
// message (libFuzzer records the input that failed).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

inline std::string g_fFuzzBytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// One file per process, under the system's temporary folder.
inline const std::string& g_fFuzzFile(const char* suffix)
{
    static const std::string path = [&] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/tarvik-fuzz-" + std::to_string(::getpid()) + suffix;
    }();
    return path;
}

// One folder per process under the system's temporary folder, removed with
// what it holds when the process ends (for readers that take a folder).
inline const std::string& g_fFuzzFolder() { return platform::g_fPrivateScratchFolder(); }

inline void g_fFuzzCheck(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
