#pragma once
// One run of the positioning wizard: the modal wizard on a fresh
// configuration (create) or on the one read back from a generated subprogram
// (modify), then the generation into the IDE's result. 1 when finished and
// the subprogram is in the result; 0 when cancelled, or without a context,
// record, result or application to show the wizard in.

#include "wizards/guide/GuideRecords.h"

#include <functional>

namespace pos {

using WizardRunner = std::function<bool(structPOSGuideData&, const structGuideContext&, int mode)>;
int RunInstruction(structGuideContext* context, structGuideResult* result, const WizardRunner& run = {});
int RunModify(structGuideContext* context, structPOSGuideData* data, structGuideResult* result,
              const WizardRunner& run = {});

} // namespace pos
