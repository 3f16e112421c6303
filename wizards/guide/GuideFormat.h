#pragma once
// printf-style formatting of a message template (a text of a string table).

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string g_fGuideFormatV(const std::string& pattern, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, pattern.c_str(), copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), pattern.c_str(), args);
        out.resize(static_cast<std::size_t>(size));
    }
    return out;
}

inline std::string g_fGuideFormat(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    std::string out = g_fGuideFormatV(pattern ? pattern : "", args);
    va_end(args);
    return out;
}
