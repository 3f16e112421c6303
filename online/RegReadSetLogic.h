#pragma once
// CRegReadSetLogic: a data block made from D registers read out of the
// PLC's RAM. Read takes at most 8000 registers of the model's D range and
// shows them in a choice of number bases; merge appends the generated text
// to the project's data block, overwrite replaces it; a data-block entry
// without a file gets "DatBlock.DB" in the project's "DATA" folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IHWLexer;
class CProjCenter;

class CRegReadSetLogic {
public:
    static constexpr int kMaxCount = 8000;
    // Display types of the value column, in list order.
    static const std::vector<std::string>& DisplayTypes();
    // The value's text in a display type; false for an unknown display type.
    static bool FormatValue(uint16_t value, const std::string& displayType, std::string& text);

    explicit CRegReadSetLogic(IHWLexer* hardware);

    // Read button: false (with its message) for a bad range or a failed read.
    bool OnReadFromRAM(int start, int end);
    bool CanMerge() const { return !m_values.empty(); }
    int LastStart() const { return m_nStart; }
    const std::vector<uint16_t>& Values() const { return m_values; }

    // The generated text of the last read (merge: the merge header).
    std::string BuildText(bool merge) const;
    // Merge and overwrite buttons; true after "数据块生成成功".
    bool OnMergeToDataBlock(CProjCenter& project) { return writeBlock(project, true); }
    bool OnOverwriteDataBlock(CProjCenter& project) { return writeBlock(project, false); }

    bool IsDataBlockChanged() const { return m_bChanged; }
    int DataBlockFileID() const { return m_nFileID; }
    // "%Y-%m-%d %H:%M:%S" of now; tests fix it.
    void SetClock(std::function<std::string()> now) { m_fnNow = std::move(now); }

private:
    bool writeBlock(CProjCenter& project, bool merge);

    unsigned m_nLower = 0, m_nUpper = 0;
    int m_nStart = 0;
    std::vector<uint16_t> m_values;
    bool m_bChanged = false;
    int m_nFileID = 0;
    std::function<std::string()> m_fnNow;
};
