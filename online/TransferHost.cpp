#include "TransferHost.h"

#include "defs/LexerCreater.h"
#include "model/FileHelpers.h"

PLCLibList ITransferHost::ModelLibraries()
{
    PLCLibList libraries;
    ILexerCreater().SupportedQuery(g_fGetConfigPath(), libraries);
    return libraries;
}
