#include "sysblock/modules/ModuleDlg.h"

#include "defs/HWLexer.h"
#include "defs/ModuleDefinitionLexer.h"
#include "model/StringTable.h"

#include <algorithm>

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string WithNumber(const std::string& format, size_t number)
{
    std::string out = format;
    const size_t at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    return out;
}

} // namespace

CModuleDlg::CModuleDlg(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : m_pRecord(record ? std::make_unique<SpecModal>(*record) : nullptr), m_pReader(reader), m_pHardware(hardware)
{
}

std::string CModuleDlg::Title() const
{
    return m_pRecord ? m_pRecord->Name + g_fLoadString(62879) : std::string();
}

// ---------------------------------------------------------------- building

structModuleControl& CModuleDlg::AddEdit(int id, std::string label, bool dMark, int limit)
{
    structModuleControl& c = m_controls[id];
    c.eKind = MCTRL_EDIT;
    c.strLabel = std::move(label);
    c.bDMark = dMark;
    c.nLimit = limit;
    c.bEnabled = true; // a section with a mode combo disables its own
    return c;
}

structModuleControl& CModuleDlg::AddCombo(int id, std::string label)
{
    structModuleControl& c = m_controls[id];
    c.eKind = MCTRL_COMBO;
    c.strLabel = std::move(label);
    return c;
}

structModuleControl& CModuleDlg::AddStatic(int id, std::string text)
{
    structModuleControl& c = m_controls[id];
    c.eKind = MCTRL_STATIC;
    c.strText = std::move(text);
    c.bEnabled = true;
    return c;
}

void CModuleDlg::AddButtons(int prevId, int nextId)
{
    m_controls[prevId].eKind = MCTRL_BUTTON;
    m_controls[prevId].strLabel = g_fLoadString(62885);
    m_controls[nextId].eKind = MCTRL_BUTTON;
    m_controls[nextId].strLabel = g_fLoadString(62886);
}

CModuleDlg::structSection& CModuleDlg::AddSection(structSection section)
{
    // A section with a mode combo opens its fields by the mode.
    if (section.nComboId != 0)
        for (const structFieldRule& rule : section.fields)
            Control(rule.nId).bEnabled = false;
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

CModuleDlg::structSection CModuleDlg::ChannelSection(int labelId, std::string labelFormat, int comboId, int prevId,
                                                    int nextId, EnumModes modes, size_t first, size_t count)
{
    structSection s;
    s.nLabelId = labelId;
    s.strLabelFormat = std::move(labelFormat);
    s.nComboId = comboId;
    s.nPrevId = prevId;
    s.nNextId = nextId;
    s.eModes = modes;
    s.bOutput = modes == MODES_OUTPUT;
    s.nFirst = first;
    s.nCount = count;
    return s;
}

structFieldRule CModuleDlg::RangeField(int id, BFMNode SpecChannel::*node, int low, int high, unsigned emptyMsg,
                                       structFieldRule::EnumDefault eDefault, int value)
{
    structFieldRule rule{id, node};
    rule.nLow = low;
    rule.nHigh = high;
    rule.nEmptyMsg = emptyMsg;
    rule.eDefault = eDefault;
    rule.nDefault = value;
    return rule;
}

structFieldRule CModuleDlg::DField(int id, BFMNode SpecChannel::*node, int highLess)
{
    structFieldRule rule;
    rule.nId = id;
    rule.pNode = node;
    rule.eRange = structFieldRule::RANGE_D;
    rule.nHigh = highLess;
    return rule;
}

structFieldRule* CModuleDlg::Rule(int id)
{
    for (structSection& section : m_sections)
        for (structFieldRule& rule : section.fields)
            if (rule.nId == id)
                return &rule;
    return nullptr;
}

// ---------------------------------------------------------------- fields

CModuleDlg::Error CModuleDlg::Fail(unsigned stringId, int field, std::vector<int> args) const
{
    structPageError error;
    error.nStringId = stringId;
    error.args = std::move(args);
    error.nField = field;
    return error;
}

CModuleDlg::Error CModuleDlg::CheckIntField(int id, int low, int high)
{
    structModuleControl& c = Control(id);
    const std::string text = Trimmed(c.strText);
    if (text.empty()) {
        c.strText = c.strKept = text;
        return std::nullopt;
    }
    const std::optional<long> number = g_fPageDecimal(text);
    if (!number || *number < low || *number > high)
        return Fail(62884, id, {low, high});
    c.strText = c.strKept = text;
    return std::nullopt;
}

std::optional<int> CModuleDlg::FieldValue(int id) const
{
    const std::optional<long> number = g_fPageDecimal(Control(id).strText);
    if (!number)
        return std::nullopt;
    return static_cast<int>(*number);
}

void CModuleDlg::SetField(int id, const std::string& text)
{
    structModuleControl& c = Control(id);
    c.strText = c.strKept = text;
}

void CModuleDlg::ShowNode(int id, const BFMNode& node)
{
    SetField(id, node.Used == 1 ? std::to_string(node.Value) : std::string());
}

void CModuleDlg::StoreModuleNode(int id, BFMNode& node)
{
    if (std::optional<int> value = FieldValue(id)) {
        node.Used = 1;
        node.Value = static_cast<int16_t>(*value);
    } else {
        node.Used = 0;
    }
}

SpecChannel* CModuleDlg::Channel(const structSection& section)
{
    const size_t index = section.nFirst + section.nCurrent;
    return m_pRecord && index < m_pRecord->Channels.size() ? &m_pRecord->Channels[index] : nullptr;
}

CModuleDlg::Error CModuleDlg::CheckRule(const structFieldRule& rule)
{
    int low = rule.nLow;
    int high = rule.nHigh;
    if (rule.eRange == structFieldRule::RANGE_D) {
        low = m_nDLow;
        high = m_nDHigh - rule.nHigh;
    }
    // Every value is stored in a signed 16-bit node (a pair's second register one above).
    low = std::max(low, -32768);
    high = std::min(high, rule.pPair ? 32766 : 32767);
    if (Error error = CheckIntField(rule.nId, low, high))
        return error;
    if (rule.nEmptyMsg != 0 && Control(rule.nId).strText.empty())
        return Fail(rule.nEmptyMsg, rule.nId);
    return std::nullopt;
}

// ---------------------------------------------------------------- opening

bool CModuleDlg::LoadDefinitions()
{
    if (!m_bUsesReader)
        return true;
    if (!m_pReader)
        return false;
    const char* name = m_pRecord->Name.c_str();
    m_inputModes.clear();
    m_outputModes.clear();
    std::vector<std::uint16_t> inIds, outIds;
    std::vector<std::string> inTexts, outTexts;
    if (!m_pReader->GetChannelModals(name, m_nCloseIn, m_nCloseOut, inIds, inTexts, outIds, outTexts))
        return false;
    if (!m_pReader->GetSampleLimit(name, m_nLowPoint, m_nHighPoint, m_nSampleCount))
        return false;
    // Lists of unequal length fill no combo.
    if (inIds.size() == inTexts.size())
        for (size_t i = 0; i < inIds.size(); ++i)
            m_inputModes.emplace_back(inIds[i], inTexts[i]);
    if (outIds.size() == outTexts.size())
        for (size_t i = 0; i < outIds.size(); ++i)
            m_outputModes.emplace_back(outIds[i], outTexts[i]);
    return true;
}

CModuleDlg::Error CModuleDlg::Open()
{
    if (!m_pRecord)
        return std::nullopt;
    unsigned start = 0, end = 0, system = 10;
    if (!m_pHardware)
        return std::nullopt;
    if (m_pHardware->GetAddressLimitByName("D", 10, start, end, system)) {
        // A register number is stored in a node's signed 16-bit Value.
        m_nDLow = static_cast<int>(std::min(start, 32767u));
        m_nDHigh = static_cast<int>(std::min(end, 32767u));
    }
    if (!LoadDefinitions())
        return Fail(62880, -1);
    for (structSection& section : m_sections) {
        switch (section.eModes) {
        case MODES_INPUT: section.nClosed = m_nCloseIn; break;
        case MODES_OUTPUT: section.nClosed = m_nCloseOut; break;
        case MODES_OWN: section.nClosed = section.nOwnClosed; break;
        case MODES_NONE: break;
        }
        if (section.nComboId != 0) {
            structModuleControl& combo = Control(section.nComboId);
            combo.items = section.eModes == MODES_OWN      ? section.ownModes
                          : section.eModes == MODES_OUTPUT ? m_outputModes
                                                           : m_inputModes;
            combo.nSelected = -1;
        }
    }
    for (const structModuleRule& rule : m_moduleRules)
        ShowNode(rule.nId, (*m_pRecord).*rule.pNode);
    LoadModuleExtra();
    for (structSection& section : m_sections) {
        if (section.nCount == 0)
            continue;
        if (section.nComboId != 0)
            Control(section.nComboId).bEnabled = true;
        else
            for (const structFieldRule& rule : section.fields)
                Control(rule.nId).bEnabled = true;
        if (section.nNextId != 0) {
            Control(section.nPrevId).bEnabled = true;
            Control(section.nNextId).bEnabled = true;
        }
        section.nCurrent = 0;
        Exchange(section, false, 0);
        LabelSection(section);
    }
    m_bLoaded = true;
    return std::nullopt;
}

// ---------------------------------------------------------------- channels

int CModuleDlg::SelectedMode(const structSection& section) const
{
    const structModuleControl& combo = Control(section.nComboId);
    if (combo.nSelected < 0 || combo.nSelected >= static_cast<int>(combo.items.size()))
        return INT_MIN;
    return combo.items[combo.nSelected].first;
}

void CModuleDlg::ModeReaction(structSection& section)
{
    const int mode = SelectedMode(section);
    if (mode == INT_MIN || mode == section.nLastMode)
        return;
    section.nLastMode = mode;
    const bool open = mode != section.nClosed;
    for (const structFieldRule& rule : section.fields)
        Control(rule.nId).bEnabled = open;
    if (!open)
        return;
    for (const structFieldRule& rule : section.fields) {
        const int value = mode == rule.nSpecialMode ? rule.nSpecialDefault : rule.nDefault;
        if (rule.eDefault == structFieldRule::DEFAULT_ALWAYS ||
            (rule.eDefault == structFieldRule::DEFAULT_WHEN_EMPTY && Control(rule.nId).strKept.empty()))
            SetField(rule.nId, std::to_string(value));
    }
}

void CModuleDlg::OnComboChanged(int comboId)
{
    for (structSection& section : m_sections)
        if (section.nComboId == comboId && section.nCount > 0 && m_bLoaded)
            ModeReaction(section);
}

CModuleDlg::Error CModuleDlg::Exchange(structSection& section, bool store, int show)
{
    if (store) {
        SpecChannel* channel = Channel(section);
        if (!channel)
            return std::nullopt;
        BFMNode& modeNode = section.bOutput ? channel->BFMModeOut : channel->BFMModeIn;
        // No item chosen (the record's mode is none of the list's): the mode stays.
        const int selected = section.nComboId != 0 ? SelectedMode(section) : INT_MIN;
        const int mode = selected != INT_MIN ? selected : modeNode.Value;
        const bool closed = section.nComboId != 0 && mode == section.nClosed;
        if (!closed) {
            for (const structFieldRule& rule : section.fields) {
                if (Error error = CheckRule(rule))
                    return error;
                for (const structOrderCheck& order : section.orders) {
                    if (order.nAfterId != rule.nId)
                        continue;
                    const std::optional<int> low = FieldValue(order.nLowId);
                    const std::optional<int> high = FieldValue(order.nHighId);
                    if (low && high && (order.bStrict ? *high <= *low : *high < *low))
                        return Fail(order.nMsg, order.nHighId);
                }
            }
            if (Error error = CheckChannelExtra(section))
                return error;
        }
        if (section.nComboId != 0)
            modeNode.Value = static_cast<int16_t>(mode);
        for (const structFieldRule& rule : section.fields) {
            if (rule.pNode)
                ((*channel).*rule.pNode).Used = 0;
            if (rule.pPair)
                ((*channel).*rule.pPair).Used = 0;
        }
        if (!closed) {
            for (const structFieldRule& rule : section.fields) {
                const std::optional<int> value = FieldValue(rule.nId);
                if (!value || !rule.pNode)
                    continue;
                BFMNode& node = (*channel).*rule.pNode;
                node.Used = 1;
                node.Value = static_cast<int16_t>(*value);
                if (rule.pPair) {
                    BFMNode& next = (*channel).*rule.pPair;
                    next.Used = 1;
                    next.Value = static_cast<int16_t>(*value + 1);
                }
            }
        }
        StoreChannelExtra(section, *channel);
    }
    if (show >= 0) {
        section.nCurrent = static_cast<size_t>(show);
        SpecChannel* channel = Channel(section);
        if (!channel)
            return std::nullopt;
        if (section.nComboId != 0) {
            const BFMNode& modeNode = section.bOutput ? channel->BFMModeOut : channel->BFMModeIn;
            structModuleControl& combo = Control(section.nComboId);
            for (size_t i = 0; i < combo.items.size(); ++i)
                if (combo.items[i].first == modeNode.Value)
                    combo.nSelected = static_cast<int>(i);
            ModeReaction(section);
        }
        for (const structFieldRule& rule : section.fields)
            if (rule.pNode)
                ShowNode(rule.nId, (*channel).*rule.pNode);
        ShowChannelExtra(section, *channel);
    }
    return std::nullopt;
}

void CModuleDlg::LabelSection(structSection& section)
{
    if (section.nLabelId != 0)
        Control(section.nLabelId).strText = WithNumber(section.strLabelFormat, section.nCurrent + 1);
    if (section.nNextId != 0) {
        Control(section.nPrevId).bEnabled = section.nCurrent > 0;
        Control(section.nNextId).bEnabled = section.nCurrent + 1 < section.nCount;
    }
}

CModuleDlg::Error CModuleDlg::OnButton(int buttonId)
{
    if (!m_bLoaded)
        return std::nullopt;
    for (structSection& section : m_sections) {
        if (section.nCount == 0 || (buttonId != section.nPrevId && buttonId != section.nNextId))
            continue;
        const bool next = buttonId == section.nNextId;
        if (next ? section.nCurrent + 1 >= section.nCount : section.nCurrent == 0)
            return std::nullopt;
        const size_t current = section.nCurrent;
        if (Error error = Exchange(section, true, -1))
            return error;
        Exchange(section, false, static_cast<int>(next ? current + 1 : current - 1));
        LabelSection(section);
        return std::nullopt;
    }
    return std::nullopt;
}

CModuleDlg::Error CModuleDlg::CheckCalibration(int s1Id, int s2Id, int m1Id, int m2Id, int lowPoint, int highPoint)
{
    const int s1 = FieldValue(s1Id).value_or(0), s2 = FieldValue(s2Id).value_or(0);
    const int m1 = FieldValue(m1Id).value_or(0), m2 = FieldValue(m2Id).value_or(0);
    if (s1 >= s2)
        return Fail(62892, s1Id);
    if (m1 >= m2)
        return Fail(62893, m1Id);
    for (const int p : {lowPoint, highPoint}) {
        // The product in 32 bits, the rest in floating point, truncated toward zero.
        const int32_t product = static_cast<int32_t>(p - m1) * static_cast<int32_t>(s2 - s1);
        const long corrected = static_cast<long>(s1 + static_cast<double>(product) / (m2 - m1));
        if (corrected < p - 1000 || corrected > p + 1000)
            return Fail(62845, s1Id);
    }
    return std::nullopt;
}

void CModuleDlg::CountChannels(size_t& firstIn, size_t& countIn, size_t& firstOut, size_t& countOut) const
{
    firstIn = countIn = firstOut = countOut = 0;
    if (!m_pRecord)
        return;
    for (size_t i = 0; i < m_pRecord->Channels.size(); ++i) {
        const bool input = m_pRecord->Channels[i].IsInCh != 0;
        size_t& count = input ? countIn : countOut;
        if (count++ == 0)
            (input ? firstIn : firstOut) = i;
    }
}

// ---------------------------------------------------------------- OK

CModuleDlg::Error CModuleDlg::OnOK()
{
    if (!m_bLoaded)
        return Fail(62880, -1);
    for (const structModuleRule& rule : m_moduleRules)
        if (Error error = CheckIntField(rule.nId, m_nDLow, m_nDHigh - rule.nHighLess))
            return error;
    if (Error error = CheckModuleExtra())
        return error;
    for (const structModuleRule& rule : m_moduleRules)
        StoreModuleNode(rule.nId, (*m_pRecord).*rule.pNode);
    StoreModuleExtra();
    for (structSection& section : m_sections)
        if (section.nCount > 0)
            if (Error error = Exchange(section, true, -1))
                return error;
    return std::nullopt;
}
