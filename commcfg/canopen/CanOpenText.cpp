#include "commcfg/canopen/CanOpenText.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridModel.h"

#include <cctype>
#include <cstdio>

bool g_fCanOpenReadRange(const std::string& text, long low, long high, long& value)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string t = text.substr(b, e - b);
    bool ok = !t.empty() && t.size() <= 10;
    size_t i = (ok && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) ok = false;
    for (; ok && i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) ok = false;
    long v = ok ? std::stol(t) : 0;
    if (!ok || v < low || v > high) {
        platform::g_fPrompter().Warn(
            g_fLoadFilledString(62884, {std::to_string(low), std::to_string(high)}));
        return false;
    }
    value = v;
    return true;
}

std::string g_fEdsText(CEdsCfgData* eds, const std::string& section, const std::string& key)
{
    std::string v;
    if (!eds) return v;
    eds->SetSection(section);
    eds->GetStrData(key, v);
    return v;
}

std::string g_fEdsProductName(CEdsCfgData* eds)
{
    return eds ? eds->ProductName() : std::string();
}

std::string g_fHex(unsigned value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", value);
    return buf;
}

std::string g_fMappedSection(uint32_t entry)
{
    unsigned index = entry >> 16, sub = (entry >> 8) & 0xFF;
    return sub ? g_fHex(index) + "sub" + g_fHex(sub) : g_fHex(index);
}

void g_fSetupGrid(CGridModel& grid, const std::string& titles, const std::vector<int>& widths, int rows)
{
    grid.SetRows(1);
    grid.SetTitles(titles);
    for (size_t c = 0; c < widths.size(); ++c) grid.SetColWidth(static_cast<int>(c), widths[c]);
    grid.SetRows(rows);
}

void g_fSelectGridRow(CGridModel& grid, int row) { grid.Select(row, 1, row, grid.Cols() - 1); }
