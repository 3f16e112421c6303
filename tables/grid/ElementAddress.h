#pragma once
// CElementAddress: the element address forms the tables show and sort.
//   plain element       D100, X17             (X and Y numbered in octal)
//   bit group           K4M0                  K digits, then an element
//   indexed element     D0Z1                  an element, then "Z" (or "V") and the index
//   indexed bit group   K2X0Z1
// NormalizeAddress writes an address in its canonical form (upper case,
// leading zeros gone) once the model's hardware definition accepts it;
// MakeSortKey pads every number to four digits so that addresses sort by
// their numbers with a plain byte comparison.

#include <string>

class IHWLexer;

class CElementAddress {
public:
    // The value of an element number: octal for X and Y (either case; -1 when a
    // digit is 8 or 9), decimal for every other register; -1 when the digits
    // are empty, not digits, or too long for an int.
    static long ParseIndex(const std::string& reg, const std::string& digits);

    // True with text rewritten in canonical form when the text is one of the four
    // address forms and the model accepts its element numbers (a bit group also
    // its last bit and 1 <= K <= 8; an indexed form also its index register);
    // false with the text unchanged otherwise, or without a hardware reader.
    static bool NormalizeAddress(std::string& text, IHWLexer* hardware);

    // The register name, in upper case, is "LM" or "V".
    static bool IsLocalRegister(const std::string& text);
    // The text is one of the four address forms (no range check).
    static bool IsElementAddress(const std::string& text);
    // The sort key: D5 -> D0005, K2X10 -> K0002X0010, M100Z3 -> M0100Z0003;
    // any other text unchanged.
    static std::string MakeSortKey(const std::string& text);
    // Byte-wise comparison of the sort keys: < 0, 0, > 0.
    static int CompareSortKeys(const std::string& first, const std::string& second);
};
