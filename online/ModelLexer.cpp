/*
 * The constructor acquires the hardware reader and the destructor releases it, so a copy would
 * release the same reader twice.
 */
#include "online/ModelLexer.h"

#include "defs/LexerCreater.h"
#include "model/FileHelpers.h"

CModelLexer::CModelLexer(int productCode, const std::string& folder)
{
    ILexerCreater creater;
    PLCLibList libraries;
    creater.SupportedQuery(folder.empty() ? g_fGetConfigPath() : folder, libraries);
    for (const structPLCLib& library : libraries) {
        if (library.nProductCode != productCode) continue;
        IHWLexer* hardware = nullptr;
        IInstLexer* instructions = nullptr;
        if (creater.CreateVKRLexer(library.strLibraryPath, hardware, instructions) == 1) {
            if (instructions) instructions->ReleaseLexer();
            m_pHWLexer = hardware;
            // Set only together with the reader, so a failed creation leaves the default name and
            // ends the search all the same.
            m_strModelName = library.strModuleName;
        }
        break; // the first library of the code decides
    }
}

CModelLexer::~CModelLexer()
{
    if (m_pHWLexer) m_pHWLexer->ReleaseLexer();
}
