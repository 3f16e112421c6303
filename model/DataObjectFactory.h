#pragma once
// The empty data object that stores a project file of a FileType:
// 0 CILData, 1 CLDData, 2 CSFCData, 3 CGVTTable, 4 CDBData, 5 CSysBlockData,
// 6 CElemMonData, 7 CRefData, 8 CLinkedData, 11 CLCDGraphData,
// 12 CLCDCfgData (with its password prompt); null for any other type.

#include "model/BaseData.h"

#include <memory>

std::unique_ptr<CBaseData> g_fCreateDataObject(int fileType);
