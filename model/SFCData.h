#pragma once
// An SFC program unit: its chart (element map) and local variables.

#include "model/BaseData.h"
#include "model/SFCElem.h"
#include "model/VarTable.h"

class CSFCData : public CBaseData {
public:
    int GetFileType() const override { return 2; }
    void Clear() override;

    CSFCElemMap* GetSFCMap() { return &m_map; }
    const CSFCElemMap* GetSFCMap() const { return &m_map; }
    // Enters a new element at the cell; false when the cell is taken or off the chart.
    bool AddElem(CSFCElemBase* elem);
    // The first ladder block with this name (case ignored), or an empty handle.
    SFCElemPtr GetFirstBlockbyName(const std::string& name) const;
    void ClearCompileStatus() { m_map.ClearCompileStatuses(); }
    // The first free number for a new element of the type: initial steps
    // take 0 .. SFC_VAR::lMaxInitStep, steps the numbers above it up to
    // highest, both free when no step or ladder block of the chart carries
    // "S<n>" (symbols resolved through globals); ladder blocks the first n
    // from 1 whose name "LAD<n>" is free. -1 when none is left (and for
    // other types).
    static constexpr long k_nHighestStep = 4095;
    long GetFirstUnuseID(int type, const CGVTList* globals, long highest = k_nHighestStep) const;

    // 0 addresses, 1 symbols: the element addresses and inner ladders are
    // mapped through the chart's local variables and the globals (CSymbolMap).
    int GetAddressingWay() const { return m_nAddressWay; }
    void SetAddressingWay(int way, const CGVTList* globals);
    CLVTList& GetLVTList() { return m_LVTList; }

    // Finding and replacing across the project (ProgramSearch.cpp): the
    // occurrences in the chart elements' addresses and comments and in their
    // inner ladders. Replacing changes the comments and the inner ladders
    // (as CLDData::RepInProg); a chart element's address stays, since a
    // step, jump or reset renamed by text could break the chart's links.
    int FindInProg(const std::string& find, bool bCase, bool bWord) const;
    // The same occurrences by element, each element's own before those of its inner ladder.
    void FindPlacesInProg(const std::string& find, bool bCase, bool bWord, std::vector<structFindPlace>& places) const;
    int RepInProg(const std::string& find, const std::string& replace, bool bCase, bool bWord);

protected:
    const char* FormatTag() const override { return "SFPG"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    CSFCElemMap m_map;
    int m_nAddressWay = 0;
    CLVTList m_LVTList;
};
