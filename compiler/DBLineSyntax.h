#pragma once
// How a data-block line falls into items, shared by the compiler's parser
// and the editor that writes and breaks lines: items are separated by
// blanks, tabs, line feeds and commas, "//" starts a comment that runs to
// the end of the text, and a first item starting with D or R (any case)
// names the register the values go to; a doubled letter (DD100, rr5) makes
// every value of its line take two registers.

#include <cstddef>
#include <string>
#include <vector>

// One item of a line: the bytes [nBegin, nEnd) of the text.
struct structDBItem {
    std::size_t nBegin = 0;
    std::size_t nEnd = 0;
};

bool g_fIsDBSeparator(char c);
bool g_fIsDBRegisterLetter(char c);
// A register item whose values take two registers each ("DD100", "rR5").
bool g_fIsWideDBRegister(const std::string& item);

// The items of a text in order, up to its comment; commentAt is where "//"
// starts (npos when there is none).
std::vector<structDBItem> g_fDBLineItems(const std::string& text, std::size_t& commentAt);
