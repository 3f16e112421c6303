#pragma once
// Runs a function with the process's standard error sent to a temporary
// file and returns what was written there.

#include <cstdio>
#include <string>
#include <unistd.h>

template <class Fn>
std::string g_fCaptureStderr(Fn&& fn)
{
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    if (!sink)
        return "<no temporary file>";
    int saved = ::dup(2);
    ::dup2(::fileno(sink), 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(sink);
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, sink)) > 0)
        text.append(buffer, n);
    std::fclose(sink);
    return text;
}
