#include "sim/ModelLayout.h"


namespace sim {

namespace {

struct structSeriesLayout {
    const char* prefix; // model names of the series start with it (ASCII case ignored)
    uint16_t layout;
};

// The series' own numbers: the controllers of a series share one layout.
constexpr structSeriesLayout k_series[] = {{"QX320", 201}, {"QX308", 110}, {"QX310", 10}};

constexpr uint16_t k_nDefaultLayout = 10;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool g_fIsLayoutCode(int code)
{
    return code == 10 || code == 20 || code == 110 || code == 201;
}

uint16_t g_fLayoutCode(int reportedCode, const std::string& model)
{
    if (g_fIsLayoutCode(reportedCode))
        return static_cast<uint16_t>(reportedCode);
    for (const structSeriesLayout& series : k_series)
        if (StartsWithNoCase(model, series.prefix))
            return series.layout;
    return k_nDefaultLayout;
}

} // namespace sim
