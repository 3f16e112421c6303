#include "sim/PLCElems.h"

#include "sim/ModelLayout.h"

#include <algorithm>
#include <map>

namespace sim {

namespace {

struct structClearRange {
    unsigned first;
    unsigned last; // inclusive; ~0u = up to the last SD
};

// SD registers that the start-up values clear, by layout code.
const std::vector<structClearRange>& ClearTable(uint16_t model)
{
    static const std::vector<structClearRange> k_model10 = {
        {3, 6}, {20, 24}, {27, 49}, {56, 83}, {88, 99}, {108, ~0u}};
    static const std::vector<structClearRange> k_model20 = {
        {5, 6}, {20, 24}, {27, 49}, {56, 99}, {108, 254}};
    static const std::vector<structClearRange> k_model201 = {
        {5, 6}, {20, 24}, {27, 49}, {56, 99}, {108, 201}, {206, 206}, {210, 211}, {216, 216}, {220, 254}};
    static const std::vector<structClearRange> k_none;
    switch (model) {
    case 10: return k_model10;
    case 20: return k_model20;
    case 201: return k_model201;
    default: return k_none;
    }
}

} // namespace

void CPLCElems::init(const std::string& modelName, IModuleDefQueryer* queryer)
{
    m_strModel = modelName;
    m_pQueryer = queryer;
    std::map<std::string, uint32_t> ranges;
    if (queryer && queryer->GetSoftElementRange(modelName, ranges) != 0) {
        auto size = [&](const char* key) -> size_t {
            auto it = ranges.find(key);
            return it == ranges.end() ? 0 : (it->second >> 16) + 1;
        };
        m_X.assign(size("X"), 0);
        m_Y.assign(size("Y"), 0);
        m_M.assign(size("M"), 0);
        m_SM.assign(size("SM"), 0);
        m_C.assign(size("C"), 0);
        m_T.assign(size("T"), 0);
        m_S.assign(size("S"), 0);
        m_SD.assign(size("SD"), 0);
        m_Z.assign(size("Z"), 0);
        m_D.assign(size("D"), 0);
    }
    m_CV32.assign(k_nCV32, 0);
    m_HCD32.assign(k_nHCD32, 0);
    m_LM.assign(k_nLevels * k_nLocalPerLevel, 0);
    m_V.assign(k_nLevels * k_nLocalPerLevel, 0);
    m_CV16.assign(k_nCV16, 0);
    m_TV.assign(k_nTimers, 0);
}

void CPLCElems::x_y_ini()
{
    std::fill(m_X.begin(), m_X.end(), 0);
    std::fill(m_Y.begin(), m_Y.end(), 0);
}

void CPLCElems::element_ini()
{
    for (auto* a : {&m_M, &m_S, &m_C, &m_T, &m_LM})
        std::fill(a->begin(), a->end(), 0);
    for (auto* a : {&m_CV16, &m_D, &m_V, &m_Z})
        std::fill(a->begin(), a->end(), 0);
    std::fill(m_CV32.begin(), m_CV32.end(), 0);
    std::fill(m_HCD32.begin(), m_HCD32.end(), 0);
    std::fill(m_TV.begin(), m_TV.end(), 0);
}

void CPLCElems::sm_sd_initial()
{
    for (auto& source : clock_src)
        source.store(0, std::memory_order_relaxed);
    const uint8_t keep190 = Get_SM(190);
    std::fill(m_SM.begin(), m_SM.end(), 0);
    Set_SM(190, keep190);
    Set_SM(114, 1);
    Set_SM(124, 1);
    Set_SM(196, 1);
    int id = 10;
    if (!m_pQueryer || !m_pQueryer->GetModuleID(m_strModel, id))
        id = 10;
    // SD0 is what the PLC reports; the engine's tables follow the layout.
    Set_SD(0, static_cast<uint16_t>(id));
    int series = 0;
    if (m_pQueryer && !m_pQueryer->GetSeriesCode(m_strModel, series))
        series = 0;
    m_nLayout = g_fLayoutCode(id, series);
    Set_SD(1, 2001);
    // SD2: the program capacity in K steps, the model's own when its definition gives it.
    uint32_t steps = 0;
    if (m_pQueryer && m_pQueryer->GetProgramCapacity(m_strModel, steps) && steps >= 1024)
        Set_SD(2, static_cast<uint16_t>(std::min<uint32_t>(steps / 1024, 0xFFFF)));
    else
        Set_SD(2, 12);
    for (const structClearRange& range : ClearTable(m_nLayout)) {
        const unsigned last = std::min<size_t>(range.last, m_SD.size() ? m_SD.size() - 1 : 0);
        for (unsigned i = range.first; i <= last && i < m_SD.size(); ++i)
            m_SD[i] = 0;
    }
}

void CPLCElems::clr_lm()
{
    std::fill(m_LM.begin(), m_LM.begin() + std::min<size_t>(k_nLocalPerLevel, m_LM.size()), 0);
}

void CPLCElems::g_Z_initial()
{
    std::fill(m_Z.begin(), m_Z.end(), 0);
}

} // namespace sim
