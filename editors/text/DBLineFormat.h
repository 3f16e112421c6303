#pragma once
// The data block's text rules, free of any widget: the normal form of a
// checked line, breaking lines that are too long for the compiler (counted
// in GBK bytes, never inside a character) and the form pasted text takes.

#include <cstddef>
#include <string>
#include <vector>

// The longest line of a data block, in GBK bytes.
constexpr std::size_t k_nDBMaxLineBytes = 1000;

// The width of a text in GBK bytes (a character outside GBK counts two).
std::size_t g_fDBByteWidth(const std::string& utf8);

// The normal form of a valid line from its items (register first when the
// line names one) and its comment ("//..." or empty): the register upper
// case in 8 columns (8 spaces when there is none), the values joined by
// ", ", the comment from column 29 or right after long items.
std::string g_fFormatDBLine(const std::vector<std::string>& items, const std::string& comment);

// Breaks every line of the text that is wider than maxBytes into lines of at
// most maxBytes, between characters.
std::string g_fSafeBreakLine(const std::string& text, std::size_t maxBytes = k_nDBMaxLineBytes);

// Text as it enters the editor from the clipboard: CR LF and lone CR become
// LF, and lines over the limit are broken.
std::string g_fNormalizeDBPaste(const std::string& text, std::size_t maxBytes = k_nDBMaxLineBytes);
