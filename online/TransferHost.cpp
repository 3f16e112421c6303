#include "TransferHost.h"

#include "defs/HWLexer.h"
#include "defs/LexerCreater.h"
#include "model/FileHelpers.h"
#include "online/ModelLexer.h"

PLCLibList ITransferHost::ModelLibraries()
{
    PLCLibList libraries;
    ILexerCreater().SupportedQuery(g_fGetConfigPath(), libraries);
    return libraries;
}

unsigned ITransferHost::DbsCapabilityOf(const std::string& model)
{
    for (const structPLCLib& library : ModelLibraries()) {
        if (library.strModuleName != model) continue;
        CModelLexer lexer(library.nProductCode);
        unsigned capacities[k_nVkrCapabilityCount] = {};
        if (!lexer.Get() || !lexer.Get()->GetVkrCapability(capacities)) return 0;
        return capacities[k_nDbsCapability];
    }
    return 0;
}
