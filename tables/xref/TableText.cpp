/*
 * Copies the format in one pass, with values going straight to the output, so a "%d" inside a
 * value is not filled in turn.
 */
#include "tables/xref/TableText.h"

std::string g_fFillPlaceholders(const std::string& format, const std::vector<std::string>& values)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%" at the end or before another character is copied: "5%" stays "5%".
        if (format[i] == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == 's' || kind == 'd') {
                if (next < values.size()) out += values[next];
                ++next;
                ++i;
                continue;
            }
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
