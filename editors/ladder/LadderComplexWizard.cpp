#include "LadderComplexWizard.h"

#include "LadderElemNames.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* k_strGroupPath = "//INSTRUCTION_DESC/FUNCTYPE/function";
constexpr unsigned k_nMsgRadix2 = 63010;  // 63011 octal, 63012 decimal, 63013 hexadecimal
constexpr unsigned k_nMsgOperandN = 63086;
constexpr unsigned k_nMsgConstValue = 63087;
constexpr unsigned k_nMsgValue = 63088;
constexpr int k_nStringLimit = 34;
constexpr int k_nAscLimit = 8;

bool isAsc(const std::string& instruction) { return platform::g_fEqualsNoCase(instruction, "ASC"); }

std::string upper(std::string text) { return platform::g_fAsciiUpper(text); }

} // namespace

std::vector<std::string> CLadderComplexWizard::RadixTexts()
{
    std::vector<std::string> out;
    for (unsigned id = k_nMsgRadix2; id < k_nMsgRadix2 + 4; ++id) out.push_back(g_fLoadString(id));
    return out;
}

std::string CLadderComplexWizard::DisplayName(const std::string& description)
{
    std::string name = g_fConvertString(description, 1);
    if (platform::g_fEqualsNoCase(name, "CRC16")) return name;
    for (char& c : name) c = c == '0' ? '=' : c == '1' ? '<' : c == '2' ? '>' : c;
    return name;
}

std::string CLadderComplexWizard::DescriptionName(const std::string& display)
{
    std::string name = display;
    for (char& c : name) c = c == '=' ? '0' : c == '<' ? '1' : c == '>' ? '2' : c;
    return g_fConvertString(name, 0);
}

CLadderComplexWizard::CLadderComplexWizard(int mode, IInstLexer* instructions, IHWLexer* hardware)
    : m_nMode(mode), m_pInst(instructions), m_pHardware(hardware)
{
    if (!m_pInst) return;
    if (mode == MODE_APPLICATION) {
        std::vector<std::string> types, captions;
        m_pInst->GetAllFuncType(k_strGroupPath, types, captions);
        for (size_t i = 0; i < types.size() && i < captions.size(); ++i)
            m_vecGroups.push_back({captions[i], std::atoi(types[i].c_str())});
        return;
    }
    std::string caption;
    if (m_pInst->GetCompareCaption(k_strGroupPath, 1, caption) && !caption.empty()) m_vecGroups.push_back({caption, 1});
}

std::vector<std::string> CLadderComplexWizard::Instructions(int type) const
{
    std::vector<std::string> out;
    if (!m_pInst || type < 0) return out;
    std::vector<std::string> names;
    m_pInst->GetInsByFuncType(k_strGroupPath, static_cast<unsigned>(type), names, INSTRUCT_TREE_NAMES);
    for (const std::string& name : names) out.push_back(upper(DisplayName(name)));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string CLadderComplexWizard::OperandPath(const std::string& instruction) const
{
    return "//INSTRUCTION_DESC/INSTRUCTION/" + DescriptionName(instruction) + "/operand";
}

std::string CLadderComplexWizard::Description(const std::string& instruction) const
{
    std::string text;
    if (m_pInst) m_pInst->GetInsDescByName(DescriptionName(instruction).c_str(), text);
    return text;
}

std::vector<CLadderComplexWizard::structRow> CLadderComplexWizard::Rows(const std::string& instruction) const
{
    std::vector<structRow> rows;
    if (!m_pInst || instruction.empty()) return rows;
    const std::string path = OperandPath(instruction);
    std::vector<unsigned> types, typesZ;
    std::vector<std::string> captions;
    m_pInst->GetParamsByIns(path.c_str(), types, typesZ);
    m_pInst->GetOperandDesc(path.c_str(), captions);
    // The description lists nine operands for ASC: one string, then the destination.
    std::vector<size_t> shown;
    if (isAsc(instruction)) {
        if (!types.empty()) shown = {0, types.size() - 1};
        if (types.size() == 1) shown.pop_back();
    } else {
        for (size_t i = 0; i < types.size() && i < static_cast<size_t>(k_nRows); ++i) shown.push_back(i);
    }
    for (size_t r = 0; r < shown.size(); ++r) {
        const size_t op = shown[r];
        structRow row;
        row.strCaption = op < captions.size() ? captions[op] : std::string();
        if (row.strCaption.empty()) {
            char text[64];
            std::snprintf(text, sizeof text, g_fLoadString(k_nMsgOperandN).c_str(), static_cast<int>(r + 1));
            row.strCaption = text;
        }
        if (isAsc(instruction) && r == 0) {
            row.kinds.push_back({LadderElemNames::Name(LadderElemNames::k_nBitString), false});
        } else {
            const unsigned mask = types[op], maskZ = op < typesZ.size() ? typesZ[op] : 0;
            for (int bit = 0; bit < LadderElemNames::k_nCount; ++bit) {
                if (!(mask & (1u << bit))) continue;
                if (bit == LadderElemNames::k_nBitConst) {
                    for (const std::string& radix : RadixTexts()) row.kinds.push_back({radix, false});
                    continue;
                }
                row.kinds.push_back({LadderElemNames::Name(bit), (maskZ & (1u << bit)) != 0});
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CLadderComplexWizard::structRowFields CLadderComplexWizard::Prepare(const std::string& instruction, int row,
                                                                   const std::string& kind) const
{
    structRowFields f;
    const std::vector<std::string> radix = RadixTexts();
    const auto radixAt = std::find(radix.begin(), radix.end(), kind);
    if (radixAt != radix.end()) {
        const long at = radixAt - radix.begin();
        f.bDigitsOnly = !(at == 2 || at == 3);
        f.strValueLabel = g_fLoadString(k_nMsgConstValue);
        f.bNarrow = true;
        return f;
    }
    if (kind == LadderElemNames::Name(LadderElemNames::k_nBitString)) {
        f.bDigitsOnly = false;
        f.bNarrow = true;
        f.strValueLabel = kind;
        if (isAsc(instruction)) {
            f.nValueLimit = k_nAscLimit;
            f.strValue.clear();
        } else {
            f.nValueLimit = k_nStringLimit;
            f.strValue = "\"\"";
            f.bQuotes = true;
        }
        return f;
    }
    // An element name; the row's operand of the description.
    const std::vector<structRow> rows = Rows(instruction);
    bool indexable = false;
    if (row >= 1 && row <= static_cast<int>(rows.size()))
        for (const structKind& k : rows[static_cast<size_t>(row - 1)].kinds)
            if (k.strText == kind) indexable = k.bIndexable;
    std::string element = kind;
    if (element.find("Kn") != std::string::npos) {
        unsigned valueMax = 0, valueMin = 0, dataType = 0;
        unsigned operand = static_cast<unsigned>(std::max(row - 1, 0));
        if (isAsc(instruction) && row == 2 && m_pInst) {
            std::vector<unsigned> types, typesZ;
            m_pInst->GetParamsByIns(OperandPath(instruction).c_str(), types, typesZ);
            if (!types.empty()) operand = static_cast<unsigned>(types.size() - 1);
        }
        if (m_pInst) m_pInst->GetOperandRange(DescriptionName(instruction).c_str(), operand, valueMax, valueMin, dataType);
        int lo = 1, hi = 8;
        if (dataType & 0x6) {
            hi = (dataType & 0x38) ? 8 : 4;
            lo = 1;
        } else if (dataType & 0x38) {
            hi = 8;
            lo = 5;
        }
        if (valueMax != 0 && static_cast<int>(valueMax) < hi) hi = static_cast<int>(valueMax);
        if (valueMin != 0 && static_cast<int>(valueMin) > lo) lo = static_cast<int>(valueMin);
        f.bGroupSize = true;
        f.nGroupMin = lo;
        f.nGroupMax = hi;
        element = element.substr(2);
    }
    if (m_pHardware &&
        m_pHardware->GetAddressLimitByName(element.c_str(), 8, f.nValueFirst, f.nValueLast, f.nValueBase))
        f.bValueRange = true;
    const bool plain = !(element == "F" || element == "H" || element == LadderElemNames::k_strWordBit);
    if (!plain) {
        f.bDigitsOnly = false;
        f.bNarrow = true;
    }
    f.strValueLabel = element + g_fLoadString(k_nMsgValue);
    f.bValueSpin = plain;
    if (indexable) {
        f.bIndex = true;
        if (m_pHardware && m_pHardware->GetAddressLimitByName("Z", 8, f.nIndexFirst, f.nIndexLast, f.nIndexBase))
            f.bIndexRange = true;
    }
    f.strElement = element;
    return f;
}

std::string CLadderComplexWizard::OperandText(const structRowEntry& e)
{
    const std::vector<std::string> radix = RadixTexts();
    std::string t;
    if (e.bGroupSize) {
        if (e.strGroupSize.empty()) return {};
        t = "K" + e.strGroupSize;
    }
    if (e.bValue) {
        if (e.strValue.empty()) return {};
        if (e.strElement == LadderElemNames::k_strWordBit) {
            t = "D" + e.strValue;
        } else {
            t += e.strElement + e.strValue;
            if (e.strKind == radix[0])
                t = "2#" + t;
            else if (e.strKind == radix[1])
                t = "8#" + t;
            else if (e.strKind == radix[3])
                t = "16#" + t;
        }
    }
    if (e.bIndex && !e.strIndex.empty()) t += "Z" + e.strIndex;
    return t;
}

std::string CLadderComplexWizard::BuildLine(const std::string& instruction, const std::vector<std::string>& operands)
{
    std::string line = instruction;
    for (const std::string& op : operands) line += " " + op;
    return line;
}
