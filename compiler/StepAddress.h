#pragma once
// Whether an operand names a step (an S element).
//
// A step address is "S" followed by a digit ("S0", "S20"); "SM", "SD" and
// any other text are not. An operand written as a symbol is first resolved
// through the local, then the global variable table, and the address it
// stands for decides: a symbol "Start" is a step only when it names an S
// address. A symbol that resolves to nothing is no step.

#include <string>

class CGVTList;
class CLVTList;
class CVariableLookup;

bool g_fIsStepAddress(const std::string& operand, const CGVTList* globals = nullptr,
                      const CLVTList* locals = nullptr);
// The same with the globals found through the lookup tables of their list.
bool g_fIsStepAddress(const std::string& operand, const CVariableLookup& globals, const CLVTList* locals);
