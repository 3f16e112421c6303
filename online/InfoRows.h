#pragma once
// The rows of a read-only property list: groups in order, each with its
// name/value rows. The information dialogs fill one and the view shows it.

#include <string>
#include <vector>

struct structInfoRow {
    std::string strName;
    std::string strValue;
};

struct structInfoGroup {
    std::string strName;
    std::vector<structInfoRow> rows;
};

using InfoGroups = std::vector<structInfoGroup>;

// The value of the first row called name in the group called group; null when absent.
const std::string* g_fFindInfoValue(const InfoGroups& groups, const std::string& group, const std::string& name);
