#pragma once
// Collectors of the cross-reference records of one program file. Each
// replaces the file's earlier records. A program shown with symbols is read
// with addresses for the time of the collection (the global variables come
// from CSFCElemBase::GetGVTList).

#include "model/SFCElem.h"

#include <string>

class CILData;
class CLDData;
class CSFCData;
class CRefData;

// owner: the SFC element whose inner ladder this is, or an empty handle.
void g_fBuildLDCrossRef(CLDData* data, const std::string& fileName, CRefData* refs,
                        Smart_ptr::SmartPtr<CSFCElemBase> owner);
void g_fBuildSFCCrossRef(CSFCData* data, const std::string& fileName, CRefData* refs);
void g_fBuildILCrossRef(CILData* data, const std::string& fileName, CRefData* refs);
