#pragma once
// An instruction-list program unit: its text, and for text that a conversion
// produced, where each line came from in the diagram.

#include "model/TextBaseData.h"
#include "model/VarTable.h"

#include <string>
#include <vector>

// Where a line or a message points: SFC cell, ladder cell (IL line for kind 3)
// and the position kind (0 ladder, 1 ladder inside an SFC element, 2 SFC,
// 3 IL line, 5 none).
struct structPrgPosition {
    int nSFCRow = -1;
    int nSFCCol = -1;
    int nLDRow = -1;
    int nLDCol = -1;
    int nPosKind = 5;
};

class CILData : public CTextBaseData {
public:
    int GetFileType() const override { return 0; }
    void Clear() override;

    // Appends a line to the text (a line feed is added after it).
    void AddNewLine(const std::string& line);
    // The position of a 0-based line that came from a diagram; false for other lines.
    bool GetConvertPos(int line, structPrgPosition& pos) const;

    // Conversion output: PrepairAddConvertText empties the pending lines,
    // AddConvertLine adds one with its origin (fileType 1 ladder, 2 SFC),
    // CombinIL appends the pending lines of `other` (or of this object when
    // null) to the text, keeping their origins.
    void PrepairAddConvertText();
    void AddConvertLine(const std::string& text, int sfcRow, int sfcCol, int ldRow, int ldCol, int fileType);
    void CombinIL(CILData* other = nullptr);
    bool HasPendingConvertText() const { return !m_vecPending.empty(); }
    int GetPendingLineCount() const { return static_cast<int>(m_vecPending.size()); }

    // 0 addresses, 1 symbols. With bConvertText the operands are mapped
    // through the unit's local variables ("#name") and the globals
    // (CSymbolMap); without it only the flag changes.
    int GetAddressWay() const { return m_nAddressWay; }
    void SetAddressWay(int way, const CGVTList* globals, bool bConvertText);

    // The unit's local variables (a subroutine's parameters among them).
    CLVTList& GetLVTList() { return m_LVTList; }
    const CLVTList& GetLVTList() const { return m_LVTList; }

protected:
    const char* FormatTag() const override { return "ILPG"; }
    // Version 2 adds the local variables; a version 1 file has none.
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    struct structConvertLine {
        std::string strText;
        structPrgPosition pos;
    };
    // Origin of each text line; shorter than the text when the rest was typed.
    std::vector<structPrgPosition> m_vecLinePos;
    std::vector<structConvertLine> m_vecPending;
    int m_nAddressWay = 0;
    CLVTList m_LVTList;
};
