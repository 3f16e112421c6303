#pragma once
// Project file entries of LCD screens S1, S2 ... with file ID and screen ID
// equal to their place.
#include "model/FileProp.h"

#include <list>
#include <string>

inline std::list<structFileProp> g_fTestScreenEntries(int count)
{
    std::list<structFileProp> files(static_cast<size_t>(count));
    int id = 0;
    for (auto& f : files) {
        f.FileType = k_nFileLcdScreen;
        f.nFileID = ++id;
        f.POUID = id;
        f.Caption = "S" + std::to_string(id);
    }
    return files;
}
