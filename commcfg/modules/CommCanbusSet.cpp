#include "commcfg/modules/CommCanbusSet.h"

#include "commcfg/ports/RangeCheck.h"
#include "platform/Prompter.h"
#include "sysblock/ConMDIPage.h"

#include <cctype>
#include <cstdio>

namespace {

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

void SetUpTable(CGridModel& grid, const std::string& titles, int cols)
{
    grid.SetRows(1 + CCommCanbusSet::k_nTableRows);
    grid.SetTitles(titles);
    grid.SetColWidth(0, 400);
    for (int col = 1; col < cols; ++col)
        grid.SetColWidth(col, 1000);
    for (int row = 1; row <= CCommCanbusSet::k_nTableRows; ++row)
        grid.SetText(row, 0, std::to_string(row));
}

} // namespace

CCommCanbusSet::CCommCanbusSet(CCommCANBUS& module, IHWLexer* hardware)
    : m_module(module), m_copy(module), m_D(g_fAreaRange(hardware, "D")), m_M(g_fAreaRange(hardware, "M"))
{
    nFrameType = m_copy.m_byFrameType <= 2 ? m_copy.m_byFrameType : 2;
    nTransfer = m_copy.m_byTransfer == 1 ? 1 : 0;
    nFilterMode = m_copy.m_byFilterMode <= 2 ? m_copy.m_byFilterMode : 0;
    nFrameIdInPacket = m_copy.m_byFrameIDInPacket ? 1 : 0;
    strBaud = std::to_string(m_copy.m_wBaud);
    strFirstD = std::to_string(m_copy.m_wFirstD);
    strMask = Hex(m_copy.m_dwFilterMask);
    strFilterID = Hex(m_copy.m_dwFilterID);
    strStation = std::to_string(m_copy.m_byStation);
    SetUpTable(m_receive.Grid(), " | 接收帧ID | 映射D元件 | 个数 | 使能控制M元件", 5);
    SetUpTable(m_send.Grid(), "  | 映射D元件 | 个数 | 使能控制M元件", 4);
    m_receive.fnChanged = [this](int row, int col) { OnCellChanged(true, row, col); };
    m_send.fnChanged = [this](int row, int col) { OnCellChanged(false, row, col); };
    m_receive.fnCommand = [this](int id) { return id == k_nCmdEditClear && (DeleteRow(true, m_receive.Grid().Row()), true); };
    m_send.fnCommand = [this](int id) { return id == k_nCmdEditClear && (DeleteRow(false, m_send.Grid().Row()), true); };
    for (int row = 1; row <= k_nTableRows; ++row) {
        ShowRow(true, row);
        ShowRow(false, row);
    }
}

std::optional<uint32_t> CCommCanbusSet::ParseFilter(const std::string& input)
{
    const std::string text = g_fTrimmedCell(input);
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint64_t value = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            const int c = std::toupper(static_cast<unsigned char>(text[i]));
            if (!std::isxdigit(c))
                return std::nullopt;
            value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        }
        return value <= 0xFFFFFFFFu ? std::optional<uint32_t>(static_cast<uint32_t>(value)) : std::nullopt;
    }
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const unsigned long long value = std::stoull(text);
    return value <= 0xFFFFFFFFu ? std::optional<uint32_t>(static_cast<uint32_t>(value)) : std::nullopt;
}

void CCommCanbusSet::ShowRow(bool receive, int row)
{
    CGridModel& grid = receive ? m_receive.Grid() : m_send.Grid();
    for (int col = 1; col < grid.Cols(); ++col)
        grid.SetText(row, col, "");
    const uint16_t key = static_cast<uint16_t>(row - 1);
    if (receive) {
        const auto it = m_copy.m_Receive.find(key);
        if (it == m_copy.m_Receive.end())
            return;
        grid.SetText(row, 1, Hex(it->second.dwFrameID));
        grid.SetText(row, 2, "D" + std::to_string(it->second.wD));
        grid.SetText(row, 3, std::to_string(it->second.byCount));
        grid.SetText(row, 4, "M" + std::to_string(it->second.wM));
    } else {
        const auto it = m_copy.m_Send.find(key);
        if (it == m_copy.m_Send.end())
            return;
        grid.SetText(row, 1, "D" + std::to_string(it->second.wD));
        grid.SetText(row, 2, std::to_string(it->second.byCount));
        grid.SetText(row, 3, "M" + std::to_string(it->second.byM));
    }
}

void CCommCanbusSet::OnCellChanged(bool receive, int row, int col)
{
    if (row < 1 || row > k_nTableRows)
        return;
    CLinkTable& table = receive ? m_receive : m_send;
    const std::string text = table.Grid().Text(row, col);
    const uint16_t key = static_cast<uint16_t>(row - 1);
    // The row's item as it would be after the edit; kept only when the edit passes.
    structCanRCVItem rcv;
    structCanSendItem send;
    rcv.wIndex = send.wIndex = key;
    if (receive && m_copy.m_Receive.count(key))
        rcv = m_copy.m_Receive[key];
    if (!receive && m_copy.m_Send.count(key))
        send = m_copy.m_Send[key];
    // The send table's M element is kept in 8 bits: M0 to M255 at most.
    structAreaRange sendM = m_M;
    sendM.nLast = std::min(sendM.nLast, 255L);
    std::optional<structPageError> refusal;
    long value = 0;
    const int kind = receive ? col : col + 1; // 1 frame ID, 2 D, 3 count, 4 M
    switch (kind) {
    case 1:
        if (const std::optional<uint32_t> id = ParseFilter(text))
            rcv.dwFrameID = *id;
        else
            refusal = structPageError{62785, {}, -1};
        break;
    case 2:
        if (g_fTrimmedCell(text).empty())
            return;
        refusal = g_fParseElementCell(text, 'D', m_D, value);
        if (!refusal)
            (receive ? rcv.wD : send.wD) = static_cast<uint16_t>(value);
        break;
    case 3:
        refusal = g_fParseNumberCell(text, 0, 255, value);
        if (!refusal)
            (receive ? rcv.byCount : send.byCount) = static_cast<uint8_t>(value);
        break;
    case 4:
        if (g_fTrimmedCell(text).empty())
            return;
        refusal = g_fParseElementCell(text, 'M', receive ? m_M : sendM, value);
        if (!refusal) {
            if (receive)
                rcv.wM = static_cast<uint16_t>(value);
            else
                send.byM = static_cast<uint8_t>(value);
        }
        break;
    default: return;
    }
    if (!refusal) {
        if (receive)
            m_copy.m_Receive[key] = rcv;
        else
            m_copy.m_Send[key] = send;
    }
    ShowRow(receive, row);
    if (refusal) {
        table.Prompter().Message(refusal->Text(), platform::EnumPromptIcon::Warning);
        table.Grid().SetCurrent(row, col);
    }
}

void CCommCanbusSet::DeleteRow(bool receive, int row)
{
    if (row < 1 || row > k_nTableRows)
        return;
    if (receive)
        m_copy.m_Receive.erase(static_cast<uint16_t>(row - 1));
    else
        m_copy.m_Send.erase(static_cast<uint16_t>(row - 1));
    ShowRow(receive, row);
}

std::optional<structPageError> CCommCanbusSet::OnOK(std::string* announcement)
{
    long baud = 0, firstD = 0;
    // The baud: the number the text starts with, within what CAN runs at.
    const std::string baudText = g_fTrimmedCell(strBaud);
    size_t digits = 0;
    while (digits < baudText.size() && std::isdigit(static_cast<unsigned char>(baudText[digits])))
        ++digits;
    if (auto refused = g_fCheckRange(baudText.substr(0, digits), 1, k_nMaxBaud, FIELD_BAUD, baud, 62884))
        return refused;
    // Every word the module keeps must lie in the D area.
    const long last = m_D.nLast - m_copy.ReservedWords() + 1;
    const std::optional<long> first = g_fStationNumber(strFirstD);
    if (!first || *first < m_D.nFirst || *first > last) {
        structPageError refusal{62843, {static_cast<int>(m_D.nFirst), static_cast<int>(last)}, FIELD_FIRSTD};
        refusal.texts = {"", "D"};
        return refusal;
    }
    firstD = *first;
    const std::optional<uint32_t> mask = ParseFilter(strMask);
    if (!mask)
        return structPageError{63411, {}, FIELD_MASK};
    const std::optional<uint32_t> filterID = ParseFilter(strFilterID);
    if (!filterID)
        return structPageError{63411, {}, FIELD_FILTERID};
    m_copy.m_wFirstD = static_cast<uint16_t>(firstD);
    m_copy.m_byFrameIDInPacket = static_cast<uint8_t>(nFrameIdInPacket == 1 ? 1 : 0);
    m_copy.m_byFilterMode = static_cast<uint8_t>(nFilterMode < 0 ? 0 : nFilterMode);
    m_copy.m_wBaud = static_cast<uint16_t>(baud);
    m_copy.m_dwFilterMask = *mask;
    m_copy.m_dwFilterID = *filterID;
    m_copy.m_byFrameType = static_cast<uint8_t>(nFrameType < 0 ? 0 : nFrameType);
    m_copy.m_byTransfer = static_cast<uint8_t>(nTransfer < 0 ? 0 : nTransfer);
    m_module = m_copy;
    if (announcement) {
        structPageError text{63412, {static_cast<int>(firstD), static_cast<int>(m_copy.LastReservedD(firstD))}, -1};
        *announcement = text.Text();
    }
    return std::nullopt;
}
