/*
 * Edits the lines of one instruction in a private copy, grid row r being line key r - 1. The kind
 * fixes the column layout once, in the constructor, and ShowRow, OnCellChanged and DeleteRow then
 * branch on the same kind to pick the line map. An edit is parsed into a field of the line, and
 * the row is redrawn from the line, so the cell takes its normal form: "m1023" becomes "M1023".
 */
#include "commcfg/modbuslink/MOVLINKSet.h"

#include "platform/Prompter.h"

namespace {

struct structCodeText {
    int nCode;
    const char* pText;
};
// Code 0 must stay out of both tables, since the lookups return it for a text they do not find.
constexpr structCodeText k_functions[] = {{1, "读线圈"},        {2, "读离散量输入"}, {3, "读多个寄存器"},
                                          {5, "写单个线圈"},    {6, "写单个寄存器"}, {8, "回送诊断校验"},
                                          {15, "写多个线圈"},   {16, "写多个寄存器"}, {65, "写保持寄存器"}};
constexpr structCodeText k_operations[] = {{1, "读电流"}, {2, "读电压"}, {3, "读频率"},
                                           {4, "读转矩"}, {5, "启动"},   {6, "停止"}};

// Joins the texts for a combo list with a bar between neighbours and none at the ends, as in
// "读电流|读电压".
std::string Bars(const structCodeText* table, size_t count)
{
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += (i ? "|" : "") + std::string(table[i].pText);
    return list;
}

std::string Element(char letter, unsigned number)
{
    return std::string(1, letter) + std::to_string(number);
}

} // namespace

int CMOVLINKSet::FunctionCode(const std::string& text)
{
    for (const structCodeText& f : k_functions)
        if (text == f.pText)
            return f.nCode;
    return 0;
}

std::string CMOVLINKSet::FunctionText(int code)
{
    for (const structCodeText& f : k_functions)
        if (code == f.nCode)
            return f.pText;
    return {};
}

int CMOVLINKSet::OperationCode(const std::string& text)
{
    // READ and WRITE are accepted besides the listed texts and share codes 1 and 2 with them, so
    // after the redraw the cell reads "读电流" or "读电压".
    if (text == "READ")
        return 1;
    if (text == "WRITE")
        return 2;
    for (const structCodeText& o : k_operations)
        if (text == o.pText)
            return o.nCode;
    return 0;
}

std::string CMOVLINKSet::OperationText(int code)
{
    for (const structCodeText& o : k_operations)
        if (code == o.nCode)
            return o.pText;
    return {};
}

CMOVLINKSet::CMOVLINKSet(const CMODBUSInstItem& item, IHWLexer* hardware)
    : m_copy(item), m_D(g_fAreaRange(hardware, "D")), m_M(g_fAreaRange(hardware, "M"))
{
    // Every kind other than MVLINK, an unknown one included, gets the MODLINK layout. Column 3
    // holds the code list in both, but the columns after it differ in number and meaning.
    if (IsMVLINK()) {
        g_fSetUpLinkGrid(Grid(), "序号 | 使能标志(M) |  从站地址 | 功能码 | 频率(D) | 读写地址(D)",
                         {400, 1100, 800, 1200, 800, 800});
        Grid().SetComboList(3, Bars(k_operations, std::size(k_operations)));
    } else {
        g_fSetUpLinkGrid(Grid(), "序号 | 停止控制位(M) | 从站地址 |功能码 | 起始地址| 元件个数 | 读写地址(D)",
                         {400, 1100, 800, 1200, 800, 800, 1000});
        Grid().SetComboList(3, Bars(k_functions, std::size(k_functions)));
    }
    m_table.fnChanged = [this](int row, int col) { OnCellChanged(row, col); };
    m_table.fnCommand = [this](int id) {
        if (id != k_nCmdEditClear)
            return false;
        DeleteRow(Grid().Row());
        return true;
    };
    FillGrid();
}

std::string CMOVLINKSet::Title() const
{
    return IsMVLINK() ? "MVLINK" : "MODLINK";
}

void CMOVLINKSet::ShowRow(int row)
{
    const uint16_t key = static_cast<uint16_t>(row - 1);
    const int cols = Grid().Cols();
    // Blanked before the lookup, so a row whose line is missing or was just deleted ends up empty.
    for (int col = 1; col < cols; ++col)
        Grid().SetText(row, col, "");
    if (IsMVLINK()) {
        const auto it = m_copy.MvLines.find(key);
        if (it == m_copy.MvLines.end())
            return;
        const structMVLINKLine& line = it->second;
        Grid().SetText(row, 1, Element('M', line.wEnableM));
        Grid().SetText(row, 2, std::to_string(line.byStation));
        Grid().SetText(row, 3, OperationText(line.byOperation));
        Grid().SetText(row, 4, Element('D', line.wFrequencyD));
        Grid().SetText(row, 5, Element('D', line.wReadWriteD));
    } else {
        const auto it = m_copy.ModLines.find(key);
        if (it == m_copy.ModLines.end())
            return;
        const structMODLINKLine& line = it->second;
        Grid().SetText(row, 1, Element('M', line.wStopM));
        Grid().SetText(row, 2, std::to_string(line.byStation));
        Grid().SetText(row, 3, FunctionText(line.byFunction));
        Grid().SetText(row, 4, std::to_string(line.wStart));
        Grid().SetText(row, 5, std::to_string(line.wCount));
        Grid().SetText(row, 6, Element('D', line.wLocalD));
    }
}

void CMOVLINKSet::FillGrid()
{
    for (int row = 1; row <= k_nModbusInstRows; ++row)
        ShowRow(row);
}

void CMOVLINKSet::OnCellChanged(int row, int col)
{
    if (row < 1 || row > k_nModbusInstRows || col < 1)
        return;
    const uint16_t key = static_cast<uint16_t>(row - 1);
    const std::string text = Grid().Text(row, col);
    std::optional<structPageError> refusal;
    long value = 0;
    // The two helpers leave their refusal in the shared variable for the end of the method, and
    // write the field only when the text passed.
    auto element = [&](char letter, const structAreaRange& area, uint16_t& field) {
        refusal = g_fParseElementCell(text, letter, area, value);
        if (!refusal)
            field = static_cast<uint16_t>(value);
    };
    auto number = [&](long high, auto& field) {
        refusal = g_fParseNumberCell(text, 0, high, value);
        // The field's own type decides the cast. The upper limit given by each caller fits that
        // type, so 255 goes into a byte unchanged and 256 is refused before the cast.
        if (!refusal)
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    };
    if (IsMVLINK()) {
        // The line is made before the text is checked, so even a refused first entry leaves a line
        // of default values: M0, station 0, D0.
        structMVLINKLine& line = m_copy.MvLines[key];
        switch (col) {
        case 1: element('M', m_M, line.wEnableM); break;
        case 2: number(31, line.byStation); break;
        case 3:
            // An unknown text gives 0 and keeps the stored operation without a message.
            if (const int code = OperationCode(text))
                line.byOperation = static_cast<uint8_t>(code);
            break;
        case 4: element('D', m_D, line.wFrequencyD); break;
        case 5: element('D', m_D, line.wReadWriteD); break;
        default: break;
        }
    } else {
        // The index is set only for a line made here; a line that came with the instruction keeps
        // the wIndex it had.
        auto [it, made] = m_copy.ModLines.try_emplace(key);
        structMODLINKLine& line = it->second;
        if (made)
            line.wIndex = key;
        switch (col) {
        case 1: element('M', m_M, line.wStopM); break;
        case 2: number(255, line.byStation); break;
        case 3:
            if (const int code = FunctionCode(text))
                line.byFunction = static_cast<uint8_t>(code);
            break;
        case 4: number(65535, line.wStart); break;
        case 5: number(255, line.wCount); break;
        case 6: element('D', m_D, line.wLocalD); break;
        default: break;
        }
    }
    // Redrawn before the message, so the stored value is already back in the cell while the
    // message shows and the cursor returns to it.
    ShowRow(row);
    if (refusal) {
        m_table.Prompter().Message(refusal->Text(), platform::EnumPromptIcon::Warning);
        Grid().SetCurrent(row, col);
    }
}

void CMOVLINKSet::DeleteRow(int row)
{
    if (row < 1 || row > k_nModbusInstRows)
        return;
    const uint16_t key = static_cast<uint16_t>(row - 1);
    if (IsMVLINK())
        m_copy.MvLines.erase(key);
    else
        m_copy.ModLines.erase(key);
    ShowRow(row);
}
