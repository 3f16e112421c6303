#include "sysblock/modules/ModuleDefinitionReader.h"

#include "defs/LexerCreater.h"

ISpecModalLexer* g_fCreateSpecModalReader(const std::string& libraryPath)
{
    if (libraryPath.empty())
        return nullptr;
    ILexerCreater creater;
    return creater.CreateSpecModalLexer(libraryPath.c_str());
}
