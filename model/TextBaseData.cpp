/*
 * Splits a program's text into lines, keeps line markers beside it, and moves both to and from a
 * byte stream. SetText shifts no marker. WriteText and ReadText must keep the same field order:
 * text, 32-bit marker count, then line and type of each marker.
 */
#include "model/TextBaseData.h"

#include "platform/ByteStream.h"

// Each line keeps its line feed, so joined lines give the text back: "a\nb" gives "a\n" and "b",
// "a\n" gives one line, an empty text none.
std::vector<std::string> CTextBaseData::GetLines() const
{
    std::vector<std::string> lines;
    size_t b = 0;
    while (b < m_strText.size()) {
        size_t e = m_strText.find('\n', b);
        if (e == std::string::npos) {
            lines.push_back(m_strText.substr(b));
            break;
        }
        lines.push_back(m_strText.substr(b, e + 1 - b));
        b = e + 1;
    }
    return lines;
}

int CTextBaseData::GetLineCount() const { return static_cast<int>(GetLines().size()); }

void CTextBaseData::AddMarker(int line, int type) { m_vecMarkers.push_back({line, type}); }

bool CTextBaseData::GetMarker(int index, structTextMarker& marker) const
{
    if (index < 0 || index >= MarkerCount()) return false;
    marker = m_vecMarkers[static_cast<size_t>(index)];
    return true;
}

void CTextBaseData::Clear()
{
    m_strText.clear();
    m_vecMarkers.clear();
}

void CTextBaseData::WriteText(platform::CByteWriter& w) const
{
    PutText(w, m_strText);
    w.PutU32(static_cast<uint32_t>(m_vecMarkers.size()));
    for (const auto& m : m_vecMarkers) {
        w.PutI32(m.nLine);
        w.PutI32(m.nType);
    }
}

bool CTextBaseData::ReadText(platform::CByteReader& r, std::string& error)
{
    std::string text;
    uint32_t count = 0;
    // 8 is the stored size of one marker, two 32-bit integers.
    if (!ReadSizedText(r, text) || !GetItemCount(r, count, 8)) {
        error = "the program text is truncated or not valid UTF-8";
        return false;
    }
    std::vector<structTextMarker> markers(count);
    for (auto& m : markers) {
        m.nLine = r.GetI32();
        m.nType = r.GetI32();
        if (m.nLine < 0) {
            error = "the file holds a negative marker line";
            return false;
        }
    }
    if (!r.ok()) return false;
    // Members change only after the checks pass, so a failed read keeps the old content.
    m_strText = std::move(text);
    m_vecMarkers = std::move(markers);
    return true;
}
