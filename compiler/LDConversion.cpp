// The conversion chains between ladder, SFC and IL: a ladder read into the
// SFC model and written as IL (the compile road of a ladder unit), a chart
// written as IL, and IL, a chart or a model drawn as a ladder.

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

bool CGrafcomp::ConvertModelToLD(CSFCData* model, CLDData* ladder)
{
    TreeList trees;
    if (!BuildLadderElements(model->GetSFCMap(), trees, CONVERT_SRC_SFC)) return false;
    return PlaceLadderDiagram(trees, ladder, CONVERT_SRC_SFC, 0);
}

bool CGrafcomp::ConvertSFCToLD(CSFCData* chart, CLDData* ladder)
{
    if (!CheckSFC(chart)) return false;
    if (!PrepareInnerLadders(chart)) return false;
    if (!CheckModel(chart->GetSFCMap(), CONVERT_SRC_SFC)) return false;
    return ConvertModelToLD(chart, ladder);
}

bool CGrafcomp::ConvertILToLD(CILData* il, CLDData* ladder)
{
    m_nErrorCount = 0;
    CSFCData model;
    if (!BuildModelFromIL(*il, *model.GetSFCMap())) return false;
    TreeList trees;
    if (!BuildLadderElements(model.GetSFCMap(), trees, CONVERT_SRC_IL)) return false;
    return PlaceLadderDiagram(trees, ladder, CONVERT_SRC_IL, 0);
}
