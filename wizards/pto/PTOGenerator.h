#pragma once
// The envelope wizard's IL generator: a parameter-setting subprogram that
// writes the outline and the motor settings into a block of D registers, and
// an execute subprogram that runs PLS on that block and the output port.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pto/PTOGuideData.h"

#include <string>
#include <vector>

namespace pto {

std::vector<std::string> ParamProgramLines(const structPTOGuideData& config);
std::vector<std::string> ExecProgramLines(const structPTOGuideData& config);
// Puts both programs into the result; false (nothing added) without a result or configuration.
bool Generate(structGuideResult* result, const structPTOGuideData* config);

} // namespace pto
