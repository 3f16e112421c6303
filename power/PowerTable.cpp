/*
 * Picks the embedded power table text for the UI language and opens a lexer over it; an empty text
 * gives null.
 */
#include "power/PowerTable.h"

#include "defs/LexerCreater.h"

#include <string_view>

namespace power_table {
std::string_view FindResource(int id);
}

IAmpcapLexer* g_fCreatePowerTableReader(bool english)
{
    const std::string_view text = power_table::FindResource(english ? 1033 : 2052);
    if (text.empty())
        return nullptr;
    ILexerCreater creater;
    return creater.CreateAmpcapLexer(text);
}
