#pragma once
// CStringChecker: the checks of the texts a user types into SFC elements,
// shared by the SFC editor and the chart checks of the converter. Step
// numbers and their ranges by model, symbols that stand for step addresses,
// ladder-block names and the characters allowed in them, the IL line of an
// addressed element, and the token-wise find and replace of the SFC editor.
//
// Every member is static and the class keeps no state: its two tables are
// constants, so any thread may call it.
//
// Results of CheckSFCString: "true", or the message code to report:
//   "E0015" the text is neither an S address nor a global symbol
//   "E1109" the step number lies outside the range of the element type, or
//           the symbol stands for an address that is no step
//   "E1108" an S address on an element that takes none
// IsLADString answers string-table numbers of the IDE: 0 a good name,
// 62786 the name is an address or a global symbol, 62787 a character not allowed.

#include <string>

class IHWLexer;
class CGVTList;

class CStringChecker {
public:
    CStringChecker(const CStringChecker&) = default;
    CStringChecker& operator=(const CStringChecker&) = default;
    virtual ~CStringChecker(); // out of line: the library holds the class's virtual table

    static constexpr long k_nAddressInLadder = 62786;
    static constexpr long k_nInvalidCharacter = 62787;

    // True for the addressed types: initial step, step, jump, reset.
    static bool IsLimitType(int type);
    // The text with the find text replaced token by token; blanks separate
    // the tokens and the result joins them with one blank. Without matchCase
    // case is ignored; with wholeWord only whole tokens are replaced. An
    // empty text, find text or replacement gives the text unchanged.
    static std::string GetReplaceString(const char* text, const char* find, const char* replace, int matchCase,
                                        int wholeWord);
    static std::string CheckSFCString(const std::string& text, int type, IHWLexer* hardware,
                                      const CGVTList* globals);
    // "STL S20", "SET S20", "RST S20" for steps, jumps and resets; false
    // (out untouched) for any other type.
    static bool GetILStringByType(std::string& out, const std::string& text, int type);
    // The number of an S address: leading capital "S"s are dropped and the
    // decimal number at the start of the rest is read (0 when there is none).
    static long GetSFCStepNumber(const char* text);
    // The model's first and last S address; untouched when the model has no S area.
    static void GetSFCRange(unsigned& low, unsigned& high, IHWLexer* hardware);
    // Initial steps take the model's first S up to SFC_VAR::lMaxInitStep,
    // steps the numbers above it up to the last S, jumps and resets the
    // whole range.
    static bool CheckIDInRange(long number, int type, IHWLexer* hardware);
    // The S address a text stands for: the text itself when it is one, else
    // the address of the global symbol of that name when that is a step.
    static bool Get_S_String(std::string& out, const std::string& text, const CGVTList* globals);
    // False for the characters a ladder-block name may not hold.
    static bool IsValidKey(unsigned code);
    static long IsLADString(const std::string& text, const CGVTList* globals);
    // Whether the text (trimmed) names a PLC element.
    static bool IsAddress(const std::string& text);

protected:
    CStringChecker() = default;
};
