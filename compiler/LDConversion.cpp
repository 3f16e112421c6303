// A ladder program read into the SFC model and written as IL: the compile
// road of a ladder unit.

#include "compiler/Grafcomp.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"

bool CGrafcomp::ConvertLDToIL(CLDData* ladder, CILData* il)
{
    m_nErrorCount = 0;
    if (ladder) ladder->ClearVisitedFlags();
    CSFCData model;
    if (!BuildModelFromLD(ladder, &model)) return false;
    return EmitIL(&model, il, CONVERT_SRC_LD);
}

bool CGrafcomp::PrepareInnerLadders(CSFCData* chart)
{
    bool ok = true;
    for (const auto& [key, elem] : chart->GetSFCMap()->Elements()) {
        (void)key;
        if (!elem->HasInnerLAD()) continue;
        elem->GetInnerLDTreeList().clear();
        TreeList trees;
        if (!BuildLadderTrees(elem->GetLDData(), trees, elem.Get())) ok = false;
        elem->GetInnerLDTreeList().splice(elem->GetInnerLDTreeList().end(), trees);
    }
    return ok;
}

bool CGrafcomp::ConvertSFCToIL(CSFCData* chart, CILData* il)
{
    // CheckSFC starts the error count again.
    if (!CheckSFC(chart)) return false;
    if (!PrepareInnerLadders(chart)) return false;
    if (!CheckModel(chart->GetSFCMap(), CONVERT_SRC_SFC)) return false;
    return EmitIL(chart, il, CONVERT_SRC_SFC);
}
