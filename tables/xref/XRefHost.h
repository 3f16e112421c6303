#pragma once
// What the usage and cross-reference tables ask of the application, through
// the editor host: the project's cross-reference data and global variables,
// the symbol setting, going to a record's place, and rebuilding the records.
// Without a host (or a project) each gives nothing and does nothing.

#include <string>

class CRefData;
class CGVTList;

CRefData* g_fXRefData();
const CGVTList* g_fXRefGlobals();
// The setting "bShowSymbol" (non-zero: symbols).
int g_fXRefShowSymbol();
// Opens the program a record names (its file name, as the project's file
// list holds it under the program folder) at the record's place.
void g_fGotoRecordLocation(const std::string& fileName, int row, int col, int sfcRow, int sfcCol);
// Builds the cross reference again from every program.
void g_fRebuildXRef();
