#pragma once
// The data block's text rules, free of any widget: the normal form of a
// checked line, breaking lines that are too long for the compiler (counted
// in GBK bytes) and the form pasted text takes. A line is only ever broken
// between its values, before its comment or inside its comment, so that
// the block's values stay what they were: the continued line starts where
// the compiler carries on after the values before it.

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
// ", ", the comment from column 29 or right after long items. A form wider
// than maxBytes is broken into several lines (joined by line feeds), each in
// normal form: the values go on in lines of 8 spaces (or, after a register
// whose values take two registers each, the register they go on at), a
// comment that finds no room goes on a line of its own.
std::string g_fFormatDBLine(const std::vector<std::string>& items, const std::string& comment,
                            std::size_t maxBytes = k_nDBMaxLineBytes);

// One break of a long line: its bytes [nFrom, nTo) (the separators between
// two items, or nothing) give way to strInsert, a line feed and the head of
// the line that continues it.
struct structDBLineBreak {
    std::size_t nFrom = 0;
    std::size_t nTo = 0;
    std::string strInsert;
};

// The breaks that make every piece of a line (no line feed in it) at most
// maxBytes wide, both as it stands and in its normal form (so that checking
// a piece never breaks it again), in order: between values, before the comment, or inside the
// comment (its continuation starts with "//"). A piece that holds a single
// value wider than the limit stays whole: no value is ever split. Empty when
// the line fits.
std::vector<structDBLineBreak> g_fDBLineBreaks(const std::string& line, std::size_t maxBytes = k_nDBMaxLineBytes);

// The text with every line broken as g_fDBLineBreaks says.
std::string g_fBreakDBLines(const std::string& text, std::size_t maxBytes = k_nDBMaxLineBytes);

// Text as it enters the editor from the clipboard: CR LF and lone CR become
// LF, and lines over the limit are broken.
std::string g_fNormalizeDBPaste(const std::string& text, std::size_t maxBytes = k_nDBMaxLineBytes);

// Whether a text holds a NUL character, which the data block does not take:
// it would end its line for the compiler, which would then drop the values
// behind it without a word.
bool g_fDBPasteHoldsNul(const std::string& text);
