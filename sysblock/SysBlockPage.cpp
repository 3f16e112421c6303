#include "sysblock/SysBlockPage.h"

#include "model/StringTable.h"

#include <cerrno>
#include <cstdlib>

std::string CSysBlockPage::Title() const
{
    return g_fLoadString(CaptionId());
}

std::string structPageError::Text() const
{
    if (nStringId == 0)
        return strText;
    const std::string format = g_fLoadString(nStringId);
    std::string out;
    size_t next = 0, nextText = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            out += next < args.size() ? std::to_string(args[next]) : std::string();
            ++next;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += nextText < texts.size() ? texts[nextText] : std::string();
            ++nextText;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::optional<long> g_fPageNumber(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    const size_t end = text.find_last_not_of(" \t");
    const std::string digits = text.substr(begin, end - begin + 1);
    size_t at = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    if (at == digits.size() || digits.size() > 10)
        return std::nullopt;
    for (size_t i = at; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return std::nullopt;
    return std::strtol(digits.c_str(), nullptr, 10);
}

std::optional<long> g_fPageDecimal(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    const std::string t = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    size_t at = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const size_t digitsBegin = at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9')
        ++at;
    const size_t digitsEnd = at;
    if (at < t.size() && t[at] == '.') {
        ++at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9')
            ++at;
    }
    if (at != t.size() || digitsEnd == digitsBegin || digitsEnd - digitsBegin > 9)
        return std::nullopt;
    return std::strtol(t.substr(0, digitsEnd).c_str(), nullptr, 10);
}
