#pragma once
// What the inverter information dialog shows of one inverter record: version,
// rated values, the run state bit by bit and the last three error types,
// described by the inverter definition when there is one.

#include "comm/CommRecords.h"
#include "online/InfoRows.h"

#include <string>
#include <vector>

class IHWLexer;

class CMDIInfoModel {
public:
    // The product code of the library that carries the inverter definition.
    static constexpr int k_nInverterProductCode = 111;

    CMDIInfoModel(const structMDIInfo& info, IHWLexer* inverter);
    const InfoGroups& Groups() const { return m_groups; }

    // The texts of the run-state word, bit 15 first.
    static std::vector<std::string> RunStateTexts(uint16_t state);

private:
    InfoGroups m_groups;
};
