#include "power/PowerBudget.h"

#include "defs/AmpcapLexer.h"

#include <cstdlib>

CPowerBudget::CPowerBudget(IAmpcapLexer* reader) : m_pReader(reader) {}

std::vector<std::string> CPowerBudget::SeriesList() const
{
    std::vector<std::string> series;
    if (m_pReader && !m_pReader->GetSeriesList(series))
        series.clear();
    return series;
}

bool CPowerBudget::ChooseSeries(const std::string& series)
{
    if (series == m_strSeries)
        return false;
    m_strSeries = series;
    m_strMainModule.clear();
    m_arrRows = {};
    m_bShown = false;
    m_vecMainModules.clear();
    m_vecExtendModules.clear();
    if (!m_pReader || series.empty())
        return true;
    std::vector<std::string> mains;
    if (m_pReader->GetMainModuleList(series, mains))
        m_vecMainModules = std::move(mains);
    std::string joined;
    if (m_pReader->GetExtendModuleList(series, joined)) {
        size_t start = 0;
        while (start <= joined.size()) {
            const size_t bar = joined.find('|', start);
            const std::string code = joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (!code.empty())
                m_vecExtendModules.push_back(code);
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
    }
    return true;
}

void CPowerBudget::ChooseMainModule(const std::string& module)
{
    m_strMainModule = module;
    Recompute();
}

bool CPowerBudget::SetModule(int address, const std::string& code)
{
    if (address < 0 || address >= k_nAddresses)
        return false;
    structRow row;
    row.strCode = code;
    int power = 0;
    if (!code.empty() && m_pReader)
        row.bKnown = m_pReader->GetModulePower(false, m_strSeries, code, row.n5V, row.n24V, row.nCOM, power) != 0;
    if (!row.bKnown)
        row.n5V = row.n24V = row.nCOM = 0; // nothing is shown that is not counted
    m_arrRows[static_cast<size_t>(address)] = row;
    Recompute();
    return true;
}

void CPowerBudget::Recompute()
{
    if (!m_pReader || m_strSeries.empty() || m_strMainModule.empty())
        return;
    // Capacities: 5 V, 24 V, COM in mA and power in mW; 0 is not tested.
    long long capacity[4] = {};
    int c5 = 0, c24 = 0, cCOM = 0, cP = 0;
    if (m_pReader->GetModulePower(true, m_strSeries, m_strMainModule, c5, c24, cCOM, cP))
        capacity[0] = c5, capacity[1] = c24, capacity[2] = cCOM, capacity[3] = cP;
    long long sum[4] = {};
    m_arrOver = {};
    for (const structRow& row : m_arrRows) {
        if (!row.bKnown)
            continue;
        if (row.IsActive()) {
            capacity[0] = std::llabs(row.n5V);
            capacity[1] = std::llabs(row.n24V);
            capacity[2] = std::llabs(row.nCOM);
            capacity[3] = 0;
            sum[0] = sum[1] = sum[2] = sum[3] = 0;
            continue;
        }
        sum[0] += row.n5V;
        sum[1] += row.n24V;
        sum[2] += row.nCOM;
        sum[3] += 5LL * row.n5V + 24LL * row.n24V; // mA times volts: mW
        for (int q = 0; q < 4; ++q)
            if (capacity[q] != 0 && sum[q] > capacity[q])
                m_arrOver[static_cast<size_t>(q)] = true;
    }
    m_bShown = true;
}
