/*
 * Resolves an operand to an address where needed and tests that address, with one template serving
 * both kinds of global table.
 */
#include "compiler/StepAddress.h"

#include "compiler/VariableLookup.h"
#include "model/SFCElem.h"
#include "model/VarTable.h"

namespace {

// The first table that knows the name decides: a local symbol for X0 hides a global one of the
// same name for S20.
template <class Globals>
bool IsStep(const std::string& operand, const Globals* globals, const CLVTList* locals)
{
    if (CSFCElemBase::IsStepString(operand)) return true;
    std::string address;
    if (locals && locals->FindAddressByName(operand, address)) return CSFCElemBase::IsStepString(address);
    if (globals && globals->FindAddressByName(operand, address)) return CSFCElemBase::IsStepString(address);
    return false;
}

} // namespace

bool g_fIsStepAddress(const std::string& operand, const CGVTList* globals, const CLVTList* locals)
{
    return IsStep(operand, globals, locals);
}

bool g_fIsStepAddress(const std::string& operand, const CVariableLookup& globals, const CLVTList* locals)
{
    return IsStep(operand, &globals, locals);
}
