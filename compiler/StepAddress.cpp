#include "compiler/StepAddress.h"

#include "model/SFCElem.h"
#include "model/VarTable.h"

bool g_fIsStepAddress(const std::string& operand, const CGVTList* globals, const CLVTList* locals)
{
    if (CSFCElemBase::IsStepString(operand)) return true;
    std::string address;
    if (locals && locals->FindAddressByName(operand, address)) return CSFCElemBase::IsStepString(address);
    if (globals && globals->FindAddressByName(operand, address)) return CSFCElemBase::IsStepString(address);
    return false;
}
