#pragma once
// The EDS files of a folder as a catalogue the configuration owns: file name
// (without folder) to the loaded file.

#include "commcfg/EdsCfgData.h"

#include <map>
#include <memory>
#include <string>

using EdsFileMap = std::map<std::string, std::unique_ptr<CEdsCfgData>>;

// Adds every "*.eds" file (any case) of the folder that is not in the map
// yet; entries already there are not read again. A file that does not load
// gets no entry. A missing folder adds nothing.
void g_fLoadEdsFolder(const std::string& folder, EdsFileMap& map);
