#include "ModelLibraryQuery.h"

#include "defs/LexerCreater.h"

namespace {
FirstModelQuery& installed()
{
    static FirstModelQuery query;
    return query;
}

std::string firstListedModel(const std::string& folder)
{
    ILexerCreater creater;
    PLCLibList libraries;
    creater.SupportedQuery(folder, libraries);
    return libraries.empty() ? std::string() : libraries.front().strModuleName;
}
} // namespace

void g_fSetFirstModelQuery(FirstModelQuery query) { installed() = std::move(query); }

std::string g_fQueryFirstModel(const std::string& folder)
{
    const FirstModelQuery& query = installed();
    return query ? query(folder) : firstListedModel(folder);
}
