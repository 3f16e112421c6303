/*
 * Describes the dialog entirely in the constructor: controls, areas, then rules that bind the
 * control ids to record members. Nothing is computed here; the base class works from these lists.
 */
#include "sysblock/modules/MoniLCSet.h"

#include "model/StringTable.h"
#include "sysblock/modules/MoniADDASet.h"

CMoniLCSet::CMoniLCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    m_bUsesReader = false;
    AddEdit(1431, "控制开始/停止设置0", true);
    AddEdit(1432, "控制开始/停止设置1", true);
    AddEdit(1056, "模块识别码", true);
    // The member names don't describe what is kept in them here: control 1432, a start/stop
    // setting, uses BFMVersion. Go by the control id, and keep the pairing, since it decides where
    // a setting is stored.
    m_moduleRules = {{1431, &SpecModal::BFMTransSpeed}, {1432, &SpecModal::BFMVersion},
                     {1056, &SpecModal::BFMIdentify}};
    AddArea("", {1431, 1432, 1056});
    AddStatic(1350, "");
    const std::pair<int, const char*> fields[] = {{1433, "测量值"},   {1434, "工作状态字"}, {1435, "设定值"},
                                                  {1436, "比例带"},   {1437, "积分时间"},   {1438, "微分时间"},
                                                  {1439, "控制输出"}};
    for (const auto& [id, label] : fields)
        AddEdit(id, label, true);
    AddButtons(1053, 1054);
    AddArea("通道", {1350, 1433, 1434, 1435, 1436, 1437, 1438, 1439, 1053, 1054});
    structSection s = ChannelSection(1350, g_fLoadString(62887), 0, 1053, 1054, MODES_NONE, 0,
                                     m_pRecord ? m_pRecord->Channels.size() : 0);
    // The same holds for channels: the measured value sits in BFMAvgCount and the set value in
    // BFMCurValue. Note the order X0, Y0, X1, Y1 for 1436 to 1439.
    s.fields = {DField(1433, &SpecChannel::BFMAvgCount), DField(1434, &SpecChannel::BFMAvgValue),
                DField(1435, &SpecChannel::BFMCurValue), DField(1436, &SpecChannel::BFMX0),
                DField(1437, &SpecChannel::BFMY0),       DField(1438, &SpecChannel::BFMX1),
                DField(1439, &SpecChannel::BFMY1)};
    AddSection(s);
    AddNote(CMoniADDASet::k_strNote);
}
