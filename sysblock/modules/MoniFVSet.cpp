/*
 * The constructor builds the whole dialog: it adds the controls, groups them into areas by id,
 * then ties the same ids to members of the module or channel record through rules. An id thus
 * links a control, its place in an area and its rule, and has to agree in all three.
 * LoadDefinitions runs later and completes the two scaling rules with defaults taken from the
 * module definition.
 */
#include "sysblock/modules/MoniFVSet.h"

#include "model/StringTable.h"
#include "sysblock/modules/MoniADDASet.h"

CMoniFVSet::CMoniFVSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    AddEdit(1057, "通道工作状态", true);
    AddEdit(1052, "错误状态", true);
    AddEdit(1056, "模块识别码", true);
    AddEdit(1302, "模块版本", true);
    m_moduleRules = {{1057, &SpecModal::BFMTransSpeed}, {1052, &SpecModal::BFMErrorState},
                     {1056, &SpecModal::BFMIdentify}, {1302, &SpecModal::BFMVersion}};
    AddArea("", {1057, 1052, 1056, 1302});
    AddStatic(1350, "");
    AddCombo(1338, "模式");
    AddEdit(1339, "零点数字量", false, 6);
    AddEdit(1341, "数字量最大值", false, 6);
    AddEdit(1058, "频率下限", false, 2);
    AddEdit(1059, "频率上限", false, 2);
    AddEdit(1427, "有效值下限", false, 6);
    AddEdit(1428, "有效值上限", false, 6);
    AddEdit(1429, "通道频率值", true);
    AddEdit(1430, "通道有效值", true);
    AddButtons(1053, 1054);
    AddArea("输入通道", {1350, 1338, 1339, 1341, 1058, 1059, 1427, 1428, 1429, 1430, 1053, 1054});
    size_t firstIn, countIn, firstOut, countOut;
    CountChannels(firstIn, countIn, firstOut, countOut);
    using R = structFieldRule;
    structSection s = ChannelSection(1350, g_fLoadString(62881), 1338, 1053, 1054, MODES_INPUT, firstIn, countIn);
    // Lower ends go to the members ending in 0 and upper ends to those ending in 1. The two
    // scaling rules carry no default here because LoadDefinitions sets it; the bands default to 40
    // to 65 and 149 to 313.
    s.fields = {RangeField(1339, &SpecChannel::BFMX0, -10000, 10000, 63210, R::DEFAULT_ALWAYS),
                RangeField(1341, &SpecChannel::BFMX1, -10000, 10000, 63211, R::DEFAULT_ALWAYS),
                RangeField(1058, &SpecChannel::BFMF0, 40, 65, 63309, R::DEFAULT_ALWAYS, 40),
                RangeField(1059, &SpecChannel::BFMF1, 40, 65, 63310, R::DEFAULT_ALWAYS, 65),
                RangeField(1427, &SpecChannel::BFMY0, -10000, 10000, 63311, R::DEFAULT_ALWAYS, 149),
                RangeField(1428, &SpecChannel::BFMY1, -10000, 10000, 63312, R::DEFAULT_ALWAYS, 313),
                DField(1429, &SpecChannel::BFMCurValue),
                DField(1430, &SpecChannel::BFMAvgValue)};
    s.orders = {{1341, 1339, 1341, false, 62883}, {1059, 1058, 1059, true, 63313}, {1428, 1427, 1428, true, 63314}};
    AddSection(s);
    AddNote(CMoniADDASet::k_strNote);
}

// The base call comes first: if it fails, the rules stay untouched. Rule() finds a rule by control
// id, so 1339 and 1341 must already be in the section the constructor added.
bool CMoniFVSet::LoadDefinitions()
{
    if (!CModuleDlg::LoadDefinitions())
        return false;
    Rule(1339)->nDefault = m_nLowPoint;
    Rule(1341)->nDefault = m_nHighPoint;
    return true;
}
