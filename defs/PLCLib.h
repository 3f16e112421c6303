#pragma once
// structPLCLib: one model library found in a folder by ILexerCreater::SupportedQuery.

#include <list>
#include <string>

struct structPLCLib {
    int nProductCode = 0;          // the code the library's GetProduct stored
    std::string strModuleName;     // its identification text: the model as shown and stored
    std::string strLibraryPath;    // full path of the library file
};

// The caller owns the list and its entries; SupportedQuery appends at the tail.
using PLCLibList = std::list<structPLCLib>;
