#pragma once
// Splits an operand text into its symbol kind and parts.
//
// Kinds (GetResult):
//   0  not recognised            1  decimal constant ("K10", "-5")
//   2  element ("D100", "X17")   3  hexadecimal constant ("H1F")
//   4  real constant ("1.5")     5  string constant ("\"abc\"")
//   14 bit group ("K4M0")        16 indexed element ("D0Z1", "D0V2")
//   18 indexed bit group ("K2X0Z1")
// X and Y are numbered in octal, every other element class in decimal; an X
// or Y number with the digits 8 or 9 is not recognised.

#include <string>

class CSymbolNameParser {
public:
    enum {
        SYMBOL_NONE = 0,
        SYMBOL_DEC_CONST = 1,
        SYMBOL_ELEMENT = 2,
        SYMBOL_HEX_CONST = 3,
        SYMBOL_REAL_CONST = 4,
        SYMBOL_STRING = 5,
        SYMBOL_BIT_GROUP = 14,
        SYMBOL_INDEXED = 16,
        SYMBOL_INDEXED_BIT_GROUP = 18,
    };

    // flag is kept for the callers' sake; 0 is the only mode.
    CSymbolNameParser(const std::string& text, int flag = 0);

    // The kind; first becomes the element class (upper case, "" for constants).
    int GetResult(std::string& first) const;
    int GetKind() const { return m_nKind; }
    const std::string& GetRegName() const { return m_strReg; }
    const std::string& GetNumberText() const { return m_strNumber; }
    // The element number read in its class's radix; -1 when there is none.
    long GetNumber() const;
    const std::string& GetKDigits() const { return m_strKDigits; }
    // "Z" or "V" of an indexed form and the index number text.
    const std::string& GetIndexReg() const { return m_strIndexReg; }
    const std::string& GetIndexNumber() const { return m_strIndexNumber; }

    // Whether the element the text names may be forced (mode 1) or written
    // (mode 0) in the PLC: only elements the link can carry (never HC, AI or
    // AQ, nor a constant); forcing takes plain elements only, writing also
    // bit groups and indexed forms.
    bool CanForceOrWrite(int mode) const;

    // The element classes the parser knows.
    static bool IsElementClass(const std::string& upperName);
    static bool IsOctalClass(const std::string& upperName);

private:
    bool ParseElement(const std::string& t, size_t& pos);
    int m_nKind = SYMBOL_NONE;
    std::string m_strReg, m_strNumber, m_strKDigits, m_strIndexReg, m_strIndexNumber;
};

// True when the trimmed text is an element address: an element, a bit group,
// an indexed element or an indexed bit group (never a constant or a label).
bool g_fIsElementAddress(const std::string& text);

// CanForceOrWrite of a parser of the address (X and Y in octal numbering).
bool CanForceOrWrite(const std::string& address, int mode);
