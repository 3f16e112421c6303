/*
 * Linear search whose result points into the caller's groups, so it dangles once they change or
 * go.
 */
#include "online/InfoRows.h"

const std::string* g_fFindInfoValue(const InfoGroups& groups, const std::string& group, const std::string& name)
{
    for (const structInfoGroup& g : groups) {
        if (g.strName != group) continue;
        for (const structInfoRow& row : g.rows)
            if (row.strName == name) return &row.strValue;
    }
    return nullptr;
}
