#include "compiler/DBLineSyntax.h"

#include <cctype>

namespace {

bool commentStartsAt(const std::string& text, std::size_t i)
{
    return text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/';
}

} // namespace

bool g_fIsDBSeparator(char c) { return c == '\t' || c == '\n' || c == ' ' || c == ','; }

bool g_fIsDBRegisterLetter(char c) { return c == 'D' || c == 'd' || c == 'R' || c == 'r'; }

bool g_fIsWideDBRegister(const std::string& item)
{
    return item.size() > 1 && g_fIsDBRegisterLetter(item[0]) &&
           std::toupper(static_cast<unsigned char>(item[1])) == std::toupper(static_cast<unsigned char>(item[0]));
}

std::vector<structDBItem> g_fDBLineItems(const std::string& text, std::size_t& commentAt)
{
    std::vector<structDBItem> items;
    commentAt = std::string::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        if (commentStartsAt(text, i)) {
            commentAt = i;
            break;
        }
        if (g_fIsDBSeparator(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !g_fIsDBSeparator(text[i]) && !commentStartsAt(text, i))
            ++i;
        items.push_back({start, i});
    }
    return items;
}
