#pragma once
// The units of a program the help compiles (an example or a mistake),
// written as a project's program files in a folder: an IL unit as an IL
// file with its local variables, a ladder or an SFC chart from the grid
// notation (model/LDGridNotation.h) as a ladder or SFC file, a chart's
// inner ladders in their elements. The compile job reads them there as it
// reads a project's programs. CExampleFolder is the folder, a fresh one
// under the system's temporary folder, removed with what it holds.

#include "help/HelpModel.h"
#include "model/FileProp.h"

#include <string>
#include <vector>

class CExampleFolder {
public:
    CExampleFolder();
    ~CExampleFolder();
    CExampleFolder(const CExampleFolder&) = delete;
    CExampleFolder& operator=(const CExampleFolder&) = delete;

    // "" when no folder could be made.
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Writes every unit into the folder and lists it as the project's file list
// does; false with the reason for a unit that cannot be written (a grid
// the notation refuses, a cell of no element with an inner ladder).
bool g_fWriteExampleFiles(const std::vector<structExampleUnit>& units, const std::string& folder,
                          FilePropList& files, std::string& error);
