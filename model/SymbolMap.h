#pragma once
// The names a program shows for its operands, and the addresses behind them:
// the program's own variables first, as "#name", then the project's global
// variables. Symbolic addressing of the ladder, the SFC and the instruction
// list, and every conversion between them, map through it.

#include <string>

class CGVTList;
class CLVTList;

class CSymbolMap {
public:
    // Either list may be missing.
    CSymbolMap(const CGVTList* globals, const CLVTList* locals);

    // The address of "#name" (a local variable), or of a bare name: a global
    // one, else a local one (as the compiler reads them); the token itself
    // when it names nothing.
    std::string ToAddress(const std::string& token) const;
    // "#name" of the local variable at the address (one with a name, an
    // address and no check error), else the global variable's name; the
    // token itself when no variable has the address.
    std::string ToSymbol(const std::string& token) const;
    // way 0 ToAddress, 1 ToSymbol.
    std::string Map(int way, const std::string& token) const { return way == 0 ? ToAddress(token) : ToSymbol(token); }

private:
    const CGVTList* m_pGlobals;
    const CLVTList* m_pLocals;
};
