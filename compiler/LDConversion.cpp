// A ladder program read into the SFC model and written as IL: the compile
// road of a ladder unit.

#include "compiler/Grafcomp.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"

bool CGrafcomp::ConvertLDToIL(CLDData* ladder, CILData* il)
{
    m_nErrorCount = 0;
    CSFCData model;
    SFCElemPtr block = CreateLadderBlock(0);
    block->SetCoordinate(0, 0);
    TreeList trees;
    if (!BuildLadderTrees(ladder, trees, nullptr)) return false;
    block->GetInnerLDTreeList().splice(block->GetInnerLDTreeList().end(), trees);
    model.GetSFCMap()->SetAt(block->GetItemKey(), block);
    if (!CheckModel(model.GetSFCMap(), CONVERT_SRC_LD)) return false;
    return EmitIL(&model, il, CONVERT_SRC_LD);
}
