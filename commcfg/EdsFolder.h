#pragma once
// The EDS files of a folder as a catalogue the configuration owns: file name
// (without folder) to the loaded file.

#include "commcfg/EdsCfgData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using EdsFileMap = std::map<std::string, std::unique_ptr<CEdsCfgData>>;

namespace platform { class CRegistry; }

// What a scan of the folder has to tell the user.
struct structEdsScan {
    std::vector<std::string> skipped; // "file: why", one per file left out
    std::vector<std::string> unnamed; // files without a product name, named from the file
    // The file of each entry of `unnamed`, in its order: its path and its
    // version (size and time of last change; "" when they cannot be read).
    struct structFileVersion {
        std::string path;
        std::string version;
    };
    std::vector<structFileVersion> unnamedFiles;
    bool Empty() const { return skipped.empty() && unnamed.empty(); }
    // The notice in the UI's words ("" when there is nothing to tell).
    std::string Notice() const;
};

// The notice of the scan, once: the scan is emptied. A file named from its
// file name is named once per version: the versions named are kept in the
// per-user registry, so the notice does not come back with every start of
// the program; a file that changes is named again. Files that could not be
// read are named every time.
std::string g_fTakeEdsNotice(structEdsScan& scan, platform::CRegistry& registry);

// Adds every "*.eds" file (any case) of the folder that is not in the map
// yet; entries already there are not read again. A file that does not load
// (by the rules the import applies too, CEdsCfgData::LoadFile) gets no entry
// and is named in the answer with the reason. A missing folder adds nothing.
structEdsScan g_fLoadEdsFolder(const std::string& folder, EdsFileMap& map);

// Where the EDS files are: the user's own folder, where imports go, and the
// configuration folder shipped with the program, which is only read. A file
// of the user's stands for a shipped file of the same name.
struct structEdsFolders {
    std::string strUser;
    std::string strShipped;
    // The user's configuration folder and the program's (g_fGetUserConfigPath, g_fGetConfigPath).
    static structEdsFolders OfThisUser();
};
// g_fLoadEdsFolder over the user's folder, then the shipped one.
structEdsScan g_fLoadEdsFolders(const structEdsFolders& folders, EdsFileMap& map);

// The notice of a file taken in that names no product ("" when it names one).
std::string g_fEdsUnnamedNotice(const CEdsCfgData& eds);
