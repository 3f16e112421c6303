#include "tables/grid/TableAddline.h"

#include "model/StringTable.h"

#include <cctype>

bool CTableAddline::Check(const std::string& text, int& count, std::string& message)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    bool number = b < e && e - b <= 6;
    long value = 0;
    for (size_t i = b; number && i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) number = false;
        else value = value * 10 + (text[i] - '0');
    }
    if (number && value >= k_nMin && value <= k_nMax) {
        count = static_cast<int>(value);
        return true;
    }
    message = g_fLoadString(62884);
    for (int bound : {k_nMin, k_nMax}) {
        size_t at = message.find("%d");
        if (at != std::string::npos) message.replace(at, 2, std::to_string(bound));
    }
    return false;
}
