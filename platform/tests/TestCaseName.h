// Names a parameterised test case after its input ("3_LD_X0"), so the test
// list and a failure say which case it is instead of dumping its bytes.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

inline std::string g_fTestCaseName(size_t index, std::string_view text)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (unsigned char c : text) {
        if (name.size() >= 48) break;
        if (std::isalnum(c)) {
            if (gap) name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// The generator for INSTANTIATE_TEST_SUITE_P over cases whose member `field`
// holds the text to name them by.
#define TARVIK_CASE_NAME(field) \
    [](const auto& info) { return g_fTestCaseName(info.index, info.param.field); }
