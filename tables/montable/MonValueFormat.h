#pragma once
// CMonValueFormat: the value texts of the monitor table. A value is "ON" or
// "OFF" (BOOL), a decimal text (optionally signed; REAL in any decimal or
// exponent form), "2#" and binary digits, or "16#" and hexadecimal digits.
// It converts a value between the three display formats for a data type,
// checks a new value against the type's limits (and an element's own
// bounds), and builds the data-type and display-format lists of an
// element. No widgets.
//
//     CMonValueFormat::ToHex("255", softaddr::kWord)          -> "16#ff"
//     CMonValueFormat::ToBinary("-1", softaddr::kInt)         -> "2#1111111111111111"
//     CMonValueFormat::CheckNewValue("D0", softaddr::kInt, "32768", hw) -> false

#include <functional>
#include <string>

class IHWLexer;

class CMonValueFormat {
public:
    // The display-format words, by EnumDisplayType (0 binary, 1 decimal, 2 hexadecimal).
    static const std::string& FormatWord(int displayType);
    // The index of a format word; a text that is none of the three counts as binary.
    static int FormatIndex(const std::string& word);

    static std::string ToBinary(const std::string& text, int type);
    static std::string ToHex(const std::string& text, int type);
    static std::string ToDecimal(const std::string& text, int type);
    // The text in the display format (0 binary, 1 decimal, 2 hexadecimal);
    // "ON", "OFF" and an empty text stay as they are.
    static std::string Reformat(const std::string& text, int displayType, int type);

    // Whether text is a valid new value for the element (canonical address) and type.
    static bool CheckNewValue(const std::string& address, int type, const std::string& text, IHWLexer* hardware);
    // The limit check of the digits in the radix (2, 10 or 16) for the type,
    // and the element's own bounds when the model gives it bounds.
    static bool CheckLimit(const std::string& address, const std::string& digits, int type, int radix,
                           IHWLexer* hardware);
    // 0, or a magnitude above 1.401298e-45 and at most 3.402823e38.
    static bool CheckRealRange(float value);
    // 007 -> 7, 000 -> 0, -007 -> -7.
    static std::string RemoveLeadingZeros(std::string text);

    // Binary digits to hexadecimal digits (groups of four from the right, leading zeros dropped).
    static std::string BinToHex(const std::string& binary);
    // Hexadecimal digits to binary digits, four a digit.
    static std::string HexToBin(const std::string& hex);
    // The bit pattern of hexadecimal digits (pairs from the right, the first pair the lowest byte) as a REAL.
    static float HexToReal(const std::string& hex);

    // The data types an element may be watched as, as a mask of the type
    // codes: C below 200 and T 7, C from 200 57, K1 to K4 groups 6, wider
    // groups 56, any other element the instructions' mask for its class
    // (without the double-word types when the next element does not exist);
    // 0 for a text the model does not accept. elemTypeOf gives the
    // instructions' mask of a class ("D" -> 62).
    using FnElemType = std::function<unsigned(const std::string& elementClass)>;
    static unsigned DataTypeMask(const std::string& address, IHWLexer* hardware, const FnElemType& elemTypeOf);
    // "BOOL|WORD|INT" from a mask, the smallest type first; "WORD" for 0.
    static std::string TypeList(unsigned mask);
    // "二进制" for BOOL, "十进制|二进制|十六进制" for every other type word.
    static std::string FormatList(const std::string& typeWord);
    // Whether word is one of the words of the "|"-separated list.
    static bool IsWordInList(const std::string& word, const std::string& list);
    // The list's first word.
    static std::string FirstWord(const std::string& list);
};
