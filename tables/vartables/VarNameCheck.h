#pragma once
// The checks the variable tables share: a variable's name (characters, GBK
// length, keywords and element addresses) and a text's GBK byte length.

#include <functional>
#include <string>

// The bits of the name check; each table keeps them among its check bits.
enum EnumVarNameBits {
    k_nVarBadChar = 0x2,     // a character a name may not hold, or a leading digit
    k_nVarNameTooLong = 0x4, // over 16 bytes
    k_nVarReserved = 0x8,    // a keyword or an element address
};

constexpr int k_nVarNameMaxBytes = 16;
constexpr int k_nVarCommentMaxBytes = 40;

// The text's length in GBK bytes; a text GBK cannot hold counts as longer
// than any limit.
size_t g_fVarTextBytes(const std::string& utf8);

// bits with the three name bits set or cleared for the name (UTF-8); the
// other bits are kept. isKeyword may be empty (no keyword table).
int g_fCheckVarName(const std::string& name, int bits, const std::function<bool(const std::string&)>& isKeyword);
