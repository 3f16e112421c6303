#include "ModelLibraryQuery.h"

namespace {
FirstModelQuery& installed()
{
    static FirstModelQuery query;
    return query;
}
} // namespace

void g_fSetFirstModelQuery(FirstModelQuery query) { installed() = std::move(query); }

std::string g_fQueryFirstModel(const std::string& folder)
{
    const FirstModelQuery& query = installed();
    return query ? query(folder) : std::string();
}
