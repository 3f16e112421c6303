#pragma once
// Text helpers shared by the editors, the compiler and the conversion. Texts
// are UTF-8 inside the program; lengths that the PLC tools count in bytes of
// the ANSI text are counted here in GBK bytes, and a text is never cut inside
// a character.

#include <string>
#include <vector>

// A program (subroutine) name: not empty, not beginning with a digit, made of
// letters, digits, '_' and non-ASCII characters (which must be valid UTF-8).
bool g_fIsValidSBRName(const std::string& name);

// Mnemonic spelling between the definitions and the editors. Direction 1:
// definition -> editor (the "PRE_" that definitions put before names that
// begin with a digit is removed); direction 0: editor -> definition.
std::string g_fConvertString(const std::string& text, int direction);

// The decimal text of a label or MC number, so that numbers written in
// different forms compare equal: blanks trimmed, "K12" and "12" decimal,
// "H0C", "0CH" and "0x0C" hexadecimal, leading zeros dropped. A text that is
// no number comes back trimmed and upper-cased.
std::string ConvertToDEC(const std::string& text);

// Breaks the text into lines of at most maxBytes GBK bytes each, at its line
// feeds and, inside a longer line, before the character that would overflow.
// flag 0 drops carriage returns; flag 1 keeps them.
std::vector<std::string> g_fSplitString(const std::string& text, size_t maxBytes, int flag);

// Cuts the text to at most maxBytes GBK bytes at a character boundary.
// True when the text was left whole, false when it was cut.
bool g_fSafeBreakLine(std::string& text, size_t maxBytes);

// Appends count spaces (nothing for count <= 0).
void g_fAddSpaceChar(std::string& text, int count);

// The offset at or before pos that starts a character (never inside a
// multi-byte character); pos beyond the text gives the text's length.
size_t g_fFindSafeInsertPos(const std::string& text, size_t pos);

// True for an empty text or one of blanks, tabs, carriage returns and line feeds only.
bool g_fIsBlankString(const std::string& text);

// Trims blanks, tabs, carriage returns and line feeds on both sides.
std::string g_fTrim(const std::string& text);

// Bytes the text takes in GBK; characters that GBK lacks count as 2.
size_t g_fAnsiLength(const std::string& text);
