#pragma once
// Strict conversion between the program's UTF-8 text and the encodings met at
// its edges: GBK (the ANSI code page of the PLC tools), GB2312 and ISO-8859-1
// (definition XML), UTF-16LE (the project file). Invalid or unmappable input is
// an error; nothing is ever replaced silently.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class EnumTextEncoding { Utf8, Gbk, Gb2312, Latin1, Utf16LE };

// iconv's name for an encoding.
const char* g_fEncodingName(EnumTextEncoding encoding);

// Converts bytes in `from` to UTF-8. False with a reason in *error on invalid input.
bool g_fDecodeText(std::string_view bytes, EnumTextEncoding from, std::string& out,
                   std::string* error = nullptr);
// Converts UTF-8 text to bytes in `to`. False when a character has no mapping.
bool g_fEncodeText(std::string_view utf8, EnumTextEncoding to, std::string& out,
                   std::string* error = nullptr);

// Shorthands of the two directions that most of the program uses.
std::optional<std::string> g_fGbkToUtf8(std::string_view gbk);
std::optional<std::string> g_fUtf8ToGbk(std::string_view utf8);

// The number of bytes the text takes in GBK, which is what field widths and
// wire lengths of the PLC count. Empty when the text cannot be written in GBK.
std::optional<std::size_t> g_fGbkByteLength(std::string_view utf8);

// UTF-16LE with a leading byte-order mark (FF FE), as the project file is stored.
std::string g_fUtf8ToUtf16LEWithBom(std::string_view utf8);
// Reads UTF-16LE, with or without the mark. False on odd length or bad surrogates.
bool g_fUtf16LEToUtf8(std::string_view bytes, std::string& out, std::string* error = nullptr);

// Characters of a UTF-8 text (a multi-byte character counts once).
std::size_t g_fCharacterCount(std::string_view utf8);

// True when the bytes are well-formed UTF-8.
bool g_fIsValidUtf8(std::string_view bytes);

// ASCII-only case folding, as the tools compare names "without regard to case".
std::string g_fAsciiUpper(std::string_view text);
std::string g_fAsciiLower(std::string_view text);
bool g_fEqualsNoCase(std::string_view a, std::string_view b);
// The same folding in place, for texts the caller owns.
void g_fMakeAsciiUpper(std::string& text);

// The text with the markup characters "&", "<", ">" and '"' written as their
// character references, for HTML and XML text and attribute values.
std::string g_fEscapeMarkup(std::string_view text);

// The line of text at pos (without its line feed, nor a carriage return
// before it); pos moves past it. False once the text is used up.
bool g_fNextLine(std::string_view text, std::size_t& pos, std::string_view& line);

} // namespace platform
