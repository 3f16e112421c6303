#include "model/DataObjectFactory.h"

#include "model/ElemMonData.h"
#include "model/ILData.h"
#include "model/LCDData.h"
#include "model/LDData.h"
#include "model/LinkedData.h"
#include "model/RefData.h"
#include "model/SFCData.h"
#include "model/StringTable.h"
#include "model/SysBlockData.h"
#include "model/VarTable.h"

std::unique_ptr<CBaseData> g_fCreateDataObject(int fileType)
{
    switch (fileType) {
    case 0: return std::make_unique<CILData>();
    case 1: return std::make_unique<CLDData>();
    case 2: return std::make_unique<CSFCData>();
    case 3: return std::make_unique<CGVTTable>();
    case 4: return std::make_unique<CDBData>();
    case 5: return std::make_unique<CSysBlockData>();
    case 6: return std::make_unique<CElemMonData>();
    case 7: return std::make_unique<CRefData>();
    case 8: return std::make_unique<CLinkedData>();
    case 11: return std::make_unique<CLCDGraphData>();
    case 12: {
        auto cfg = std::make_unique<CLCDCfgData>();
        cfg->SetPasswordPrompt(g_fLoadString(63437));
        return cfg;
    }
    default: return nullptr;
    }
}
