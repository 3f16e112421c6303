#pragma once
// What the PLC information dialog shows of one information record: the
// property groups (version, scan times, errors, capacity, battery, states,
// I/O and analog points, serial ports) and the module list. Model texts come
// from the hardware reader of the PLC's model, when there is one.

#include "comm/CommRecords.h"
#include "model/ModCharacter.h"
#include "online/InfoRows.h"

#include <array>
#include <string>
#include <vector>

class IHWLexer;

class CPLCInfoModel {
public:
    // Columns of the module list.
    enum { k_nColNumber, k_nColType, k_nColInputs, k_nColOutputs, k_nColVersion, k_nColStatus, k_nColCount };
    using ModuleRow = std::array<std::string, k_nColCount>;

    // hardware may be null (no model library matched: modelName is then "未知").
    // simulated: the PLC is the simulator, whose run errors have texts of their own.
    CPLCInfoModel(const structPLCInfo& info, IHWLexer* hardware, const std::string& modelName, bool simulated = false);

    const InfoGroups& Groups() const { return m_groups; }
    const std::vector<ModuleRow>& Modules() const { return m_modules; }

    static const char* const k_aModuleHeaders[k_nColCount];
    static const int k_aModuleWidths[k_nColCount];

private:
    void fillGroups();
    void fillModules();
    std::string runErrorText(int code, const char* none) const;
    std::string expModuleType(int code) const;
    std::string commModuleType(int code) const;

    structPLCInfo m_info;
    IHWLexer* m_pHWLexer;
    std::string m_strModelName;
    bool m_bSimulated = false;
    structModCharacter m_features{};
    InfoGroups m_groups;
    std::vector<ModuleRow> m_modules;
};
