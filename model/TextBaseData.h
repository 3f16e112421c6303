#pragma once
// Programs kept as text: the instruction list and the data block. Besides the
// text they carry line markers (error and bookmark marks of the editors).

#include "model/BaseData.h"

#include <string>
#include <string_view>
#include <vector>

struct structTextMarker {
    int nLine = 0; // 0-based
    int nType = 0;
};

class CTextBaseData : public CBaseData {
public:
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }
    // Lines of the text (a line ends with its line feed or the end of the text).
    std::vector<std::string> GetLines() const;
    int GetLineCount() const;

    void AddMarker(int line, int type);
    int MarkerCount() const { return static_cast<int>(m_vecMarkers.size()); }
    bool GetMarker(int index, structTextMarker& marker) const;
    void CleanMarker() { m_vecMarkers.clear(); }

    void Clear() override;

protected:
    void WriteText(platform::CByteWriter& w) const;
    bool ReadText(platform::CByteReader& r, std::string& error);
    std::string m_strText;
    std::vector<structTextMarker> m_vecMarkers;
};

// The data block: its source text.
class CDBData : public CTextBaseData {
public:
    int GetFileType() const override { return 4; }
    // Image form "DatBlock.DB" of the source: the compiled-file head and
    // tail (CPLCFile) around the text in GBK; kind 5, head byte 2, format
    // word 0x100. The bytes written, 0 when the text cannot be written in
    // GBK or the file cannot be written.
    size_t SaveAsVkrFile(const std::string& path) const;
    // Reads that image form (an uploaded "DatBlock.DB"); false (the text
    // unchanged) for a damaged or foreign file or text that is not GBK.
    bool LoadVkrBytes(std::string_view bytes, std::string* error = nullptr);
    int OpenAsVkrFile(const std::string& path, std::string* error = nullptr);

protected:
    const char* FormatTag() const override { return "DBLK"; }
    void WriteBody(platform::CByteWriter& w) const override { WriteText(w); }
    bool ReadBody(platform::CByteReader& r, uint16_t, std::string& error) override { return ReadText(r, error); }
};
