#pragma once
// One run of the envelope wizard: the modal wizard on a fresh configuration,
// then the generation into the IDE's result. 1 when the wizard was finished
// and both programs are in the result; 0 when it was cancelled, or when there
// was no context, result or application to show the wizard in.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pto/PTOGuideData.h"

#include <functional>

namespace pto {

// The wizard dialog run; default the modal CPTOGuideDlg. true for Finish.
using WizardRunner = std::function<bool(structPTOGuideData&, const structGuideContext&)>;
int RunInstruction(structGuideContext* context, structGuideResult* result, const WizardRunner& run = {});

} // namespace pto
