#pragma once
// CReadIL: reads a subroutine that the positioning wizard generated back into
// that wizard's configuration record, so the wizard can be reopened on it.

#include "wizards/guide/GuideRecords.h"

#include <memory>
#include <string>
#include <vector>

class CReadIL {
public:
    // Reads the program file and parses it; false when it cannot be read.
    bool ReadProgram(const std::string& path, const std::string& caption);
    // Parses program lines (the caption names the record).
    void ParseSteps(const std::vector<std::string>& lines);
    // Reads the output numbers of a step line into the record.
    static void ParseOutputs(const std::string& line, structPOSGuideData& data);

    // The parsed record (null until a parse ran); the reader keeps it unless taken.
    structPOSGuideData* GetGuideData() const { return m_pData.get(); }
    std::unique_ptr<structPOSGuideData> TakeGuideData() { return std::move(m_pData); }
    void SetCaption(const std::string& caption) { m_strCaption = caption; }

private:
    std::string m_strCaption;
    std::unique_ptr<structPOSGuideData> m_pData;
};
