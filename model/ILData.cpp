#include "model/ILData.h"

#include "model/SymbolMap.h"
#include "model/VarTable.h"
#include "platform/ByteStream.h"

void CILData::Clear()
{
    CTextBaseData::Clear();
    m_vecLinePos.clear();
    m_vecPending.clear();
    m_nAddressWay = 0;
    m_LVTList.RemoveAll();
}

void CILData::AddNewLine(const std::string& line)
{
    if (!m_strText.empty() && m_strText.back() != '\n') m_strText += '\n';
    m_strText += line;
    m_strText += '\n';
}

bool CILData::GetConvertPos(int line, structPrgPosition& pos) const
{
    if (line < 0 || static_cast<size_t>(line) >= m_vecLinePos.size()) return false;
    const structPrgPosition& p = m_vecLinePos[static_cast<size_t>(line)];
    if (p.nPosKind == 5) return false;
    pos = p;
    return true;
}

void CILData::PrepairAddConvertText() { m_vecPending.clear(); }

void CILData::AddConvertLine(const std::string& text, int sfcRow, int sfcCol, int ldRow, int ldCol, int fileType)
{
    structConvertLine line;
    line.strText = text;
    line.pos.nSFCRow = sfcRow;
    line.pos.nSFCCol = sfcCol;
    line.pos.nLDRow = ldRow;
    line.pos.nLDCol = ldCol;
    // A line of a ladder inside an SFC element, of the SFC itself, or of a ladder.
    if (fileType == 2) line.pos.nPosKind = (ldRow >= 0) ? 1 : 2;
    else if (fileType == 1) line.pos.nPosKind = 0;
    else line.pos.nPosKind = 5;
    m_vecPending.push_back(std::move(line));
}

void CILData::CombinIL(CILData* other)
{
    CILData* source = other ? other : this;
    // Lines typed before carry no origin.
    int lines = GetLineCount();
    if (static_cast<int>(m_vecLinePos.size()) < lines) m_vecLinePos.resize(static_cast<size_t>(lines));
    std::vector<structConvertLine> pending = std::move(source->m_vecPending);
    source->m_vecPending.clear();
    for (const auto& line : pending) {
        // A pending text may hold several lines (a comment); each keeps the origin.
        size_t b = 0;
        for (;;) {
            size_t e = line.strText.find('\n', b);
            AddNewLine(line.strText.substr(b, e == std::string::npos ? std::string::npos : e - b));
            m_vecLinePos.push_back(line.pos);
            if (e == std::string::npos || e + 1 >= line.strText.size()) break;
            b = e + 1;
        }
    }
}

void CILData::SetAddressWay(int way, const CGVTList* globals, bool bConvertText)
{
    if (bConvertText && way != m_nAddressWay) {
        const CSymbolMap symbols(globals, &m_LVTList);
        std::string out;
        for (const std::string& line : GetLines()) {
            // Only the operands before a "//" comment change; spacing is kept.
            size_t comment = line.find("//");
            std::string code = line.substr(0, comment);
            std::string rest = comment == std::string::npos ? std::string() : line.substr(comment);
            std::string converted;
            size_t i = 0;
            bool first = true;
            while (i < code.size()) {
                if (code[i] == ' ' || code[i] == '\t' || code[i] == '\r' || code[i] == '\n') {
                    converted += code[i++];
                    continue;
                }
                size_t e = i;
                while (e < code.size() && code[e] != ' ' && code[e] != '\t' && code[e] != '\r' && code[e] != '\n') ++e;
                const std::string token = code.substr(i, e - i);
                converted += first ? token : symbols.Map(way, token);
                first = false;
                i = e;
            }
            out += converted + rest;
        }
        m_strText = out;
    }
    m_nAddressWay = way;
}

void CILData::WriteBody(platform::CByteWriter& w) const
{
    WriteText(w);
    w.PutI32(m_nAddressWay);
    w.PutU32(static_cast<uint32_t>(m_vecLinePos.size()));
    for (const auto& p : m_vecLinePos) {
        w.PutI32(p.nSFCRow);
        w.PutI32(p.nSFCCol);
        w.PutI32(p.nLDRow);
        w.PutI32(p.nLDCol);
        w.PutI32(p.nPosKind);
    }
    m_LVTList.Write(w);
}

bool CILData::ReadBody(platform::CByteReader& r, uint16_t version, std::string& error)
{
    if (!ReadText(r, error)) return false;
    int way = r.GetI32();
    uint32_t count = 0;
    if (!r.ok() || (way != 0 && way != 1) || !GetItemCount(r, count, 20)) {
        error = "the program's addressing or line origins are damaged";
        return false;
    }
    std::vector<structPrgPosition> pos(count);
    for (auto& p : pos) {
        p.nSFCRow = r.GetI32();
        p.nSFCCol = r.GetI32();
        p.nLDRow = r.GetI32();
        p.nLDCol = r.GetI32();
        p.nPosKind = r.GetI32();
        if (p.nPosKind < 0 || p.nPosKind > 5) {
            error = "the program's line origins are damaged";
            return false;
        }
    }
    if (!r.ok()) return false;
    CLVTList locals;
    if (version >= 2 && !locals.Read(r)) {
        error = "the program's local variables are damaged";
        return false;
    }
    m_nAddressWay = way;
    m_vecLinePos = std::move(pos);
    m_vecPending.clear();
    m_LVTList = std::move(locals);
    return true;
}
