/*
 * Sets up the temperature dialog in two stages. The constructor creates the controls and a section
 * whose calibration rules have provisional limits; LoadDefinitions then replaces those limits and
 * fills in defaults once the base class has read the definition. SetCalibration serves both
 * stages, adding the four rules the first time and updating them the second. The same id order,
 * two standard values and then two measured ones, runs through the table, SetCalibration and the
 * final check.
 */
#include "sysblock/modules/MoniTCSet.h"

#include "defs/ModuleDefinitionLexer.h"
#include "model/StringTable.h"
#include "sysblock/modules/MoniADDASet.h"

namespace {

constexpr int k_calibration[4] = {1378, 1379, 1340, 1342};

} // namespace

CMoniTCSet::CMoniTCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    AddEdit(1056, "模块识别码", true);
    AddEdit(1302, "模块版本", true);
    AddEdit(1052, "模块错误状态", true);
    AddEdit(1058, "温度超限状态", true);
    m_moduleRules = {{1052, &SpecModal::BFMErrorState}, {1058, &SpecModal::BFMOverflow},
                     {1056, &SpecModal::BFMIdentify}, {1302, &SpecModal::BFMVersion}};
    AddArea("", {1056, 1302, 1052, 1058});
    AddStatic(1350, "");
    AddCombo(1338, "温度模式");
    AddEdit(1059, "平均采样次数", false, 3);
    AddEdit(1373, "温度平均值", true);
    AddEdit(1374, "温度当前值", true);
    AddEdit(1378, "标准温度值1", false, 5);
    AddEdit(1379, "标准温度值2", false, 5);
    AddEdit(1340, "实测温度值1", false, 5);
    AddEdit(1342, "实测温度值2", false, 5);
    AddButtons(1053, 1054);
    AddArea("通道", {1350, 1338, 1059, 1373, 1374, 1378, 1379, 1340, 1342, 1053, 1054});
    structSection s = ChannelSection(1350, g_fLoadString(62887), 1338, 1053, 1054, MODES_INPUT, 0,
                                     m_pRecord ? m_pRecord->Channels.size() : 0);
    s.fields = {RangeField(1059, &SpecChannel::BFMAvgCount, 1, 256, 63209, structFieldRule::DEFAULT_WHEN_EMPTY),
                DField(1373, &SpecChannel::BFMAvgValue), DField(1374, &SpecChannel::BFMCurValue)};
    // The 0, 0 limits are placeholders until LoadDefinitions knows the real ones. The call is
    // still needed here so that the section holds the four rules when it is added.
    SetCalibration(s, k_calibration, 0, 0);
    AddSection(s);
    AddNote(std::string(CMoniADDASet::k_strNote) + "\n3、标准温度和实测温度用于校正模块，只能使用摄氏度，单位为 0.1℃");
}

void CMoniTCSet::SetCalibration(structSection& section, const int ids[4], int low, int high)
{
    static const unsigned empty[4] = {62888, 62889, 62890, 62891};
    static BFMNode SpecChannel::*const nodes[4] = {&SpecChannel::BFMX0, &SpecChannel::BFMX1, &SpecChannel::BFMY0,
                                                   &SpecChannel::BFMY1};
    for (int i = 0; i < 4; ++i) {
        // Looks for a rule with this id first, so a repeated call changes the existing rule
        // instead of adding a second one.
        structFieldRule* rule = nullptr;
        for (structFieldRule& r : section.fields)
            if (r.nId == ids[i])
                rule = &r;
        if (!rule) {
            section.fields.push_back({ids[i], nodes[i]});
            // The pointer is used within this pass of the loop alone. A later push_back may move
            // the vector's elements, so it must not be kept longer.
            rule = &section.fields.back();
        }
        // With low 0 and high 6000 the accepted range is -1000 to 7000. Even positions, the first
        // value of each pair, default to 0 and odd ones to 6000.
        rule->nLow = low - 1000;
        rule->nHigh = high + 1000;
        rule->nEmptyMsg = empty[i];
        rule->eDefault = structFieldRule::DEFAULT_ALWAYS;
        rule->nDefault = i % 2 == 0 ? low : high;
    }
}

bool CMoniTCSet::LoadDefinitions()
{
    if (!CModuleDlg::LoadDefinitions())
        return false;
    // Section 0 is the one the constructor added. The low and high points are used after the base
    // call has succeeded.
    SetCalibration(m_sections[0], k_calibration, m_nLowPoint, m_nHighPoint);
    Rule(1059)->nDefault = m_nSampleCount;
    return true;
}

void CMoniTCSet::LoadModuleExtra()
{
    // The over-temperature state takes a second error BFM.
    const bool overflow = m_pRecord->ErrorStateCount >= 2;
    Control(1058).bEnabled = overflow;
    if (!overflow)
        SetField(1058, "");
    std::string text;
    // The label changes only if the reader supplies a text that isn't empty; otherwise the
    // constructor's label stays.
    if (m_pReader && m_pReader->GetErrorText(m_pRecord->Name.c_str(), text) && !text.empty())
        Control(1058).strLabel = text;
}

CModuleDlg::Error CMoniTCSet::CheckChannelExtra(const structSection&)
{
    return CheckCalibration(1378, 1379, 1340, 1342, m_nLowPoint, m_nHighPoint);
}
