// Helpers of the fuzz harnesses: the input as a string, a private temporary
// file or folder for readers that take a path, a check that stops the run with a
// message (libFuzzer records the input that failed), and the set-up steps
// of a run, which are tried again and never count as a finding.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/ScratchFolder.h"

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

// The exit status of a run whose set-up failed.
inline constexpr int k_nFuzzSetUpFailed = 3;

// A step that prepares a run rather than testing the code under test (a
// socket, a connection, a listening port): on a loaded machine such a step
// fails now and then, so it is tried again after a growing pause. When it
// still fails, the run ends as a failed set-up, with its own message and
// exit status and without abort(): that is no finding, and the fuzzer keeps
// no input for it. `step` gives true when done, else false with errno set.
template <class Step>
void g_fFuzzSetUp(Step&& step, const char* what)
{
    constexpr int k_nTries = 8;
    int error = 0;
    for (int attempt = 0; attempt < k_nTries; ++attempt) {
        if (step())
            return;
        error = errno;
        ::usleep(static_cast<useconds_t>(1000u << attempt)); // 1 ms, 2 ms ... 128 ms
    }
    std::fprintf(stderr, "fuzz set-up failed: %s: %s\n", what, std::strerror(error));
    std::_Exit(k_nFuzzSetUpFailed);
}
