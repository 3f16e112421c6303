#pragma once
// The instruction-list language as the editor sees it: the lexical rules of
// constants and element addresses, the style of every byte of a line, the
// normal form of a checked line and the word positions that survive that
// rewrite. Plain functions over UTF-8 text; no widgets.

#include "model/CheckResult.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Style numbers of the IL editor.
enum EnumILStyle : uint8_t {
    IL_STYLE_SEPARATOR = 0,
    IL_STYLE_COMMENT = 1,
    IL_STYLE_BINARY = 3,
    IL_STYLE_OCTAL = 4,
    IL_STYLE_NUMBER = 5,
    IL_STYLE_HEX = 6,
    IL_STYLE_ADDRESS = 7,
    IL_STYLE_LOCAL = 8,
    IL_STYLE_GLOBAL = 9,
    IL_STYLE_MNEMONIC = 10,
    IL_STYLE_OTHER = 11,
    IL_STYLE_CALLEE = 12,
};

// Word kinds: 0 plain, 1 operand of CALL, 3 operand of ASC.
enum EnumILWordKind { IL_WORD_PLAIN = 0, IL_WORD_CALLEE = 1, IL_WORD_ASCII = 3 };

// What the project knows of the words of a line.
class IILWordSource {
public:
    virtual ~IILWordSource() = default;
    virtual bool IsMnemonic(const std::string& word) const = 0;
    // A program of the project has this caption (case ignored).
    virtual bool IsCaptionUsed(const std::string& word) const = 0;
    // A local variable of this program has this name (byte for byte).
    virtual bool IsLocalName(const std::string& name) const = 0;
    // A global variable of the project has this name (byte for byte).
    virtual bool IsGlobalName(const std::string& name) const = 0;
};

bool g_fIsHexConstant(std::string_view word);
bool g_fIsOctalConstant(std::string_view word);
bool g_fIsBinaryConstant(std::string_view word);
bool g_fIsDecimalNumber(std::string_view word);
bool g_fIsRealNumber(std::string_view word);
bool g_fIsElementAddress(std::string_view word);
bool g_fIsIndexedAddress(std::string_view word);

// The style of one word of the given kind.
int g_fClassifyILWord(const std::string& word, int kind, bool bShowSymbol, const IILWordSource& source);

// Styles of every byte of a line (without its line end). state 2 is a line
// in error (red up to its comment); locked programs are all comment.
std::vector<uint8_t> g_fColouriseILLine(std::string_view text, int state, bool bLocked, bool bShowSymbol,
                                        const IILWordSource& source);

// The normal form of a line the verifier accepted; false when it has none.
bool g_fFormatILLine(const structCheckResult& result, bool bShowSymbol, std::string& out);

// The first word of a line: leading white space skipped, up to a separator or "//".
std::string g_fFirstILWord(std::string_view line);

// A position inside a line kept as (word index, bytes before, bytes after):
// words are runs of bytes other than tab, line feed, space and comma; index
// -1 is the line start and 0xFFFF the line end.
struct structWordPos {
    int nIndex = -1;
    int nBefore = 0;
    int nAfter = 0;
};
constexpr int k_nWordLineEnd = 0xFFFF;

structWordPos g_fGetWordPosition(std::string_view line, int pos, bool bForward);
int g_fWordStart(std::string_view line, int index);
int g_fWordEnd(std::string_view line, int index);
int g_fSetWordPosition(std::string_view line, const structWordPos& wp, bool bFromStart);

// Typing is grouped into word-sized undo steps: true when an undo boundary
// must come before the byte. state: 0 start, 1 after a space, 2 after any other byte.
bool g_fTypingBoundary(int& state, unsigned char byte);
