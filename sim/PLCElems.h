#pragma once
// Element memory of the simulated PLC. The module-defined areas are sized
// from the model's definition; the rest have fixed sizes. Accessors never
// touch memory outside an area: an out-of-range read gives 0 and an
// out-of-range write changes nothing (callers that must report it test the
// size first and answer 65).

#include "sim/ModuleDefQueryer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class CPLCElems {
public:
    static constexpr unsigned k_nLevels = 8;
    static constexpr unsigned k_nLocalPerLevel = 64;
    static constexpr unsigned k_nTimers = 256;
    static constexpr unsigned k_nCV16 = 200;
    static constexpr unsigned k_nCV32 = 36;
    static constexpr unsigned k_nHCD32 = 20;

    virtual ~CPLCElems() = default;

    void init(const std::string& modelName, IModuleDefQueryer* queryer);

    int X_RANG() const { return static_cast<int>(m_X.size()); }
    int Y_RANG() const { return static_cast<int>(m_Y.size()); }
    int M_RANG() const { return static_cast<int>(m_M.size()); }
    int SM_RANG() const { return static_cast<int>(m_SM.size()); }
    int S_RANG() const { return static_cast<int>(m_S.size()); }
    int T_RANG() const { return static_cast<int>(m_T.size()); }
    int C_RANG() const { return static_cast<int>(m_C.size()); }
    int Z_RANG() const { return static_cast<int>(m_Z.size()); }
    int D_RANG() const { return static_cast<int>(m_D.size()); }
    int SD_RANG() const { return static_cast<int>(m_SD.size()); }

    uint8_t Get_X(unsigned i) const { return Bit(m_X, i); }
    uint8_t Get_Y(unsigned i) const { return Bit(m_Y, i); }
    uint8_t Get_M(unsigned i) const { return Bit(m_M, i); }
    uint8_t Get_SM(unsigned i) const { return Bit(m_SM, i); }
    uint8_t Get_C(unsigned i) const { return Bit(m_C, i); }
    uint8_t Get_T(unsigned i) const { return Bit(m_T, i); }
    uint8_t Get_S(unsigned i) const { return Bit(m_S, i); }
    uint32_t Get_C_CV32(unsigned i) const { return i < k_nCV32 ? m_CV32[i] : 0; }
    uint32_t Get_C_HCD32(unsigned i) const { return i < k_nHCD32 ? m_HCD32[i] : 0; }
    uint8_t Get_LM(uint8_t level, unsigned i) const
    {
        return level < k_nLevels && i < k_nLocalPerLevel ? m_LM[level * k_nLocalPerLevel + i] : 0;
    }
    uint16_t Get_V(uint8_t level, unsigned i) const
    {
        return level < k_nLevels && i < k_nLocalPerLevel ? m_V[level * k_nLocalPerLevel + i] : 0;
    }
    uint16_t Get_SD(unsigned i) const { return Word(m_SD, i); }
    uint16_t Get_Z(unsigned i) const { return Word(m_Z, i); }
    uint16_t Get_D(unsigned i) const { return Word(m_D, i); }
    uint16_t Get_C_CV16(unsigned i) const { return i < k_nCV16 ? m_CV16[i] : 0; }
    int16_t Get_TV(unsigned i) const { return i < k_nTimers ? m_TV[i] : 0; }

    int Set_X(unsigned i, uint8_t v) { return SetBit(m_X, i, v); }
    int Set_Y(unsigned i, uint8_t v) { return SetBit(m_Y, i, v); }
    int Set_M(unsigned i, uint8_t v) { return SetBit(m_M, i, v); }
    int Set_SM(unsigned i, uint8_t v) { return SetBit(m_SM, i, v); }
    int Set_C(unsigned i, uint8_t v) { return SetBit(m_C, i, v); }
    int Set_T(unsigned i, uint8_t v) { return SetBit(m_T, i, v); }
    int Set_S(unsigned i, uint8_t v) { return SetBit(m_S, i, v); }
    int Set_C_CV32(unsigned i, uint32_t v) { if (i < k_nCV32) m_CV32[i] = v; return 1; }
    int Set_C_HCD32(unsigned i, uint32_t v) { if (i < k_nHCD32) m_HCD32[i] = v; return 1; }
    int Set_LM(uint8_t level, unsigned i, uint8_t v)
    {
        if (level < k_nLevels && i < k_nLocalPerLevel)
            m_LM[level * k_nLocalPerLevel + i] = v & 1;
        return 1;
    }
    int Set_V(uint8_t level, unsigned i, uint16_t v)
    {
        if (level < k_nLevels && i < k_nLocalPerLevel)
            m_V[level * k_nLocalPerLevel + i] = v;
        return 1;
    }
    int Set_SD(unsigned i, uint16_t v) { return SetWord(m_SD, i, v); }
    int Set_Z(unsigned i, uint16_t v) { return SetWord(m_Z, i, v); }
    int Set_D(unsigned i, uint16_t v) { return SetWord(m_D, i, v); }
    int Set_C_CV16(unsigned i, uint16_t v) { if (i < k_nCV16) m_CV16[i] = v; return 1; }
    void Set_TV(unsigned i, int16_t v) { if (i < k_nTimers) m_TV[i] = v; }

    void x_y_ini();
    void element_ini();
    // System relays and registers to their start values. SD0 = the model
    // code the queryer gives (10 without one); it also fixes LayoutCode().
    void sm_sd_initial();
    void clr_lm();
    void g_Z_initial();
    void PwrDnDataBak() {}

    // The five clock sources: 10 ms, 100 ms, 1 s, 1 min, 1 h (index 0..4).
    std::atomic<uint8_t> clock_src[5] = {0, 0, 0, 0, 0};

    // Slots for the operand access; null when the number lies outside the area.
    uint8_t* BitPtr(std::vector<uint8_t>& area, long n) { return n >= 0 && n < static_cast<long>(area.size()) ? &area[n] : nullptr; }
    uint8_t* LMPtr(uint8_t level, long n)
    {
        return level < k_nLevels && n >= 0 && n < static_cast<long>(k_nLocalPerLevel) && !m_LM.empty() ? &m_LM[level * k_nLocalPerLevel + n] : nullptr;
    }
    uint16_t* VPtr(uint8_t level, long n)
    {
        return level < k_nLevels && n >= 0 && n < static_cast<long>(k_nLocalPerLevel) && !m_V.empty() ? &m_V[level * k_nLocalPerLevel + n] : nullptr;
    }
    uint16_t* DPtr(long n) { return WordPtr(m_D, n); }
    uint16_t* SDPtr(long n) { return WordPtr(m_SD, n); }
    uint16_t* ZPtr(long n) { return WordPtr(m_Z, n); }
    uint16_t* CV16Ptr(long n) { return WordPtr(m_CV16, n); }
    uint16_t* TVPtr(long n)
    {
        return n >= 0 && n < static_cast<long>(m_TV.size()) ? reinterpret_cast<uint16_t*>(&m_TV[n]) : nullptr;
    }
    // Counter numbers C200..C235 and C236..C255.
    uint32_t* CV32Ptr(long counter)
    {
        if (counter >= 200 && counter < 236 && !m_CV32.empty())
            return &m_CV32[counter - 200];
        if (counter >= 236 && counter < 256 && !m_HCD32.empty())
            return &m_HCD32[counter - 236];
        return nullptr;
    }

    const std::string& ModelName() const { return m_strModel; }
    // The code whose tables the engine uses (10, 20, 110 or 201; see
    // ModelLayout.h), set with SD0 by sm_sd_initial; 10 before.
    uint16_t LayoutCode() const { return m_nLayout; }

    // Direct area access for the engine's fast paths and for tests.
    std::vector<uint8_t>& XArea() { return m_X; }
    std::vector<uint8_t>& YArea() { return m_Y; }
    std::vector<uint8_t>& MArea() { return m_M; }
    std::vector<uint8_t>& SMArea() { return m_SM; }
    std::vector<uint8_t>& SArea() { return m_S; }
    std::vector<uint8_t>& TArea() { return m_T; }
    std::vector<uint8_t>& CArea() { return m_C; }
    size_t LMSize() const { return m_LM.size(); }
    size_t VSize() const { return m_V.size(); }
    size_t CV32Size() const { return m_CV32.size(); }
    size_t HCD32Size() const { return m_HCD32.size(); }
    size_t CV16Size() const { return m_CV16.size(); }
    size_t TVSize() const { return m_TV.size(); }

private:
    static uint8_t Bit(const std::vector<uint8_t>& a, unsigned i) { return i < a.size() ? a[i] : 0; }
    static uint16_t Word(const std::vector<uint16_t>& a, unsigned i) { return i < a.size() ? a[i] : 0; }
    static int SetBit(std::vector<uint8_t>& a, unsigned i, uint8_t v)
    {
        if (i < a.size())
            a[i] = v & 1;
        return 1;
    }
    static uint16_t* WordPtr(std::vector<uint16_t>& a, long n) { return n >= 0 && n < static_cast<long>(a.size()) ? &a[n] : nullptr; }
    static int SetWord(std::vector<uint16_t>& a, unsigned i, uint16_t v)
    {
        if (i < a.size())
            a[i] = v;
        return 1;
    }

    std::vector<uint8_t> m_X, m_Y, m_M, m_SM, m_C, m_T, m_S, m_LM;
    std::vector<uint16_t> m_SD, m_V, m_Z, m_D, m_CV16;
    std::vector<uint32_t> m_CV32, m_HCD32;
    std::vector<int16_t> m_TV;
    IModuleDefQueryer* m_pQueryer = nullptr;
    std::string m_strModel;
    uint16_t m_nLayout = 10;
};

} // namespace sim
