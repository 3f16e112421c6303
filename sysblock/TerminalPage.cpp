#include "sysblock/TerminalPage.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

const std::vector<structTerminalKind> k_inputKinds = {
    {"无输入(0x00)", 0x00},       {"GPIO低边输入(0x01)", 0x01}, {"GPIO高边输入(0x02)", 0x02},
    {"电流输入(0x04)", 0x04},     {"10V电压输入(0x08)", 0x08},  {"32V电压输入(0x10)", 0x10},
    {"比例输入(0x20)", 0x20},     {"高速低边输入(0x80)", 0x80}, {"高速高边输入(0x100)", 0x100},
};
const std::vector<structTerminalKind> k_outputKinds = {
    {"无输出(0x00)", 0x00},    {"高边IO输出(0x01)", 0x01},      {"低边输出(0x02)", 0x02},
    {"脉冲输出(0x04)", 0x04},  {"2A(max)电流输出(0x08)", 0x08}, {"4A(max)电流输出(0x10)", 0x10},
    {"DA输出(0x20)", 0x20},
};

std::string Hex(uint16_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The decimal number at the start of a list's text; 0 without one.
uint16_t LeadingNumber(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t");
    unsigned long value = 0;
    for (; at != std::string::npos && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<unsigned long>(text[at] - '0');
    return static_cast<uint16_t>(value);
}

} // namespace

std::optional<uint16_t> g_fTerminalHex(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    std::string t = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.erase(0, 2);
    if (t.empty() || t.size() > 8)
        return std::nullopt;
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return static_cast<uint16_t>(std::strtoul(t.c_str(), nullptr, 16) & 0xFFFF);
}

CTerminalPage::CTerminalPage(bool input) : m_bInput(input), m_block(g_fDefaultTerminalBlock(input)) {}

std::string CTerminalPage::Title() const
{
    return m_bInput ? "QXNW输入端子配置" : "QXNW输出端子配置";
}

std::set<EnumSysBlockPart> CTerminalPage::Parts() const
{
    return {m_bInput ? SBPART_TERMINALIN : SBPART_TERMINALOUT};
}

void CTerminalPage::Load(const structSysBlockInfo& info)
{
    const structTerminalBlock& block = m_bInput ? info.TerminalIn : info.TerminalOut;
    const bool fits = LoadBlock(block.wWords);
    m_strLoadError = block.strError;
    if (!fits && m_strLoadError.empty())
        m_strLoadError = "端子配置的长度不对";
    if (!m_strLoadError.empty())
        m_strLoadError += "。现显示默认值；按确定保存后，原记录另行保留。";
}

void CTerminalPage::Store(structSysBlockInfo& info) const
{
    structTerminalBlock& block = m_bInput ? info.TerminalIn : info.TerminalOut;
    // The sheet stores only after Validate passed; should the field still be
    // unreadable, the block keeps its value.
    if (CheckHex())
        return;
    block.wWords = WithShown();
    block.strError.clear();
}

void CTerminalPage::Defaults()
{
    m_block = g_fDefaultTerminalBlock(m_bInput);
    Show(m_nIndex);
}

const std::vector<structTerminalKind>& CTerminalPage::Kinds() const
{
    return m_bInput ? k_inputKinds : k_outputKinds;
}

std::vector<std::string> CTerminalPage::ListItems()
{
    return {"0", "2", "4", "8", "16", "32", "64", "128"};
}

bool CTerminalPage::LoadBlock(const std::vector<uint16_t>& block)
{
    const bool fits = block.size() == BlockWords(m_bInput);
    m_block = fits ? block : g_fDefaultTerminalBlock(m_bInput);
    m_nIndex = 0;
    m_nRadio = m_nEnabledRadio = -1;
    Show(0);
    return fits;
}

std::optional<structPageError> CTerminalPage::StoreBlock(std::vector<uint16_t>& block)
{
    if (std::optional<structPageError> error = TakeShown())
        return error;
    block = m_block;
    return std::nullopt;
}

std::string CTerminalPage::Caption() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%o配置", m_bInput ? 'X' : 'Y', static_cast<unsigned>(m_nIndex));
    return text;
}

std::optional<structPageError> CTerminalPage::Previous()
{
    if (!CanPrevious())
        return std::nullopt;
    if (std::optional<structPageError> error = TakeShown())
        return error;
    Show(--m_nIndex);
    return std::nullopt;
}

std::optional<structPageError> CTerminalPage::Next()
{
    if (!CanNext())
        return std::nullopt;
    if (std::optional<structPageError> error = TakeShown())
        return error;
    Show(++m_nIndex);
    return std::nullopt;
}

bool CTerminalPage::IsEnabled(EnumControl control) const
{
    if (control == CTRL_OVERLOAD)
        return !m_bInput;
    if (!m_bInput || m_nEnabledRadio < 0)
        return true;
    const uint16_t kind = k_inputKinds[static_cast<size_t>(m_nEnabledRadio)].wKind;
    switch (control) {
    case CTRL_DIAGNOSIS: return kind != 0x00;
    case CTRL_FILTER: return kind == 0x01 || kind == 0x02;
    case CTRL_SAMPLES: return kind != 0x00 && kind != 0x04 && kind != 0x08 && kind != 0x10 && kind != 0x20;
    default: return true;
    }
}

void CTerminalPage::ChooseKind(int radio)
{
    if (radio < 0 || radio >= static_cast<int>(Kinds().size()))
        return;
    m_nRadio = m_nEnabledRadio = radio;
    m_wKind = Kinds()[static_cast<size_t>(radio)].wKind;
    WriteHex();
}

void CTerminalPage::SetOption(uint16_t bit, bool on)
{
    if ((bit & OptionMask()) == 0)
        return;
    m_wOptions = on ? (m_wOptions | bit) : (m_wOptions & ~bit);
    WriteHex();
}

std::optional<structPageError> CTerminalPage::CheckHex() const
{
    if (g_fTerminalHex(m_strHex))
        return std::nullopt;
    structPageError error;
    error.nStringId = 62884;
    error.args = {0, 0xFFFF};
    error.nField = 0;
    return error;
}

void CTerminalPage::Show(int index)
{
    const uint16_t type = m_block[1 + static_cast<size_t>(index)];
    m_strHex = Hex(type);
    if (m_bInput) {
        m_strFilter = std::to_string(m_block[1 + k_nInputs + static_cast<size_t>(index)]);
        m_strSamples = std::to_string(m_block[1 + 2 * k_nInputs + static_cast<size_t>(index)]);
    }
    m_wOptions = type & OptionMask();
    m_wKind = type & static_cast<uint16_t>(~OptionMask());
    for (size_t i = 0; i < Kinds().size(); ++i)
        if (Kinds()[i].wKind == m_wKind)
            m_nRadio = static_cast<int>(i);
}

std::optional<structPageError> CTerminalPage::TakeShown()
{
    if (std::optional<structPageError> error = CheckHex())
        return error;
    m_block = WithShown();
    return std::nullopt;
}

std::vector<uint16_t> CTerminalPage::WithShown() const
{
    std::vector<uint16_t> block = m_block;
    block[1 + static_cast<size_t>(m_nIndex)] = g_fTerminalHex(m_strHex).value_or(block[1 + static_cast<size_t>(m_nIndex)]);
    if (m_bInput) {
        block[1 + k_nInputs + static_cast<size_t>(m_nIndex)] = LeadingNumber(m_strFilter);
        block[1 + 2 * k_nInputs + static_cast<size_t>(m_nIndex)] = LeadingNumber(m_strSamples);
    }
    return block;
}

void CTerminalPage::WriteHex()
{
    m_strHex = Hex(static_cast<uint16_t>(m_wKind | m_wOptions));
}
