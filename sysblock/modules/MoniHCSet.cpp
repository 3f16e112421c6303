/*
 * The constructor sets up everything this dialog does; the base class runs it from the rules given
 * here. Module items map one control to one member, while a channel value maps one control to two
 * members, a high and a low word. The controls, the area lists and the rules refer to each other
 * by id, so a changed id has to change in all three.
 */
#include "sysblock/modules/MoniHCSet.h"

CMoniHCSet::CMoniHCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    m_bUsesReader = false;
    AddEdit(1056, "模块识别码", true);
    AddEdit(1302, "模块版本", true);
    AddEdit(1052, "模块错误状态", true);
    AddEdit(1469, "HC命令", true);
    AddEdit(1470, "比较结果", true);
    AddEdit(1471, "端子状态", true);
    AddEdit(1472, "输入模式选择", true);
    m_moduleRules = {{1056, &SpecModal::BFMIdentify},   {1302, &SpecModal::BFMVersion},
                     {1052, &SpecModal::BFMErrorState}, {1469, &SpecModal::BFMHCCmd},
                     {1470, &SpecModal::BFMBiJiaoRes},  {1471, &SpecModal::BFMDuanziState},
                     {1472, &SpecModal::BFMInputOption}};
    AddArea("", {1056, 1302, 1052, 1469, 1470, 1471, 1472});
    AddStatic(1350, "");
    AddEdit(1374, "当前计数值", true);
    AddEdit(1467, "最大计数值", true);
    AddEdit(1468, "最小计数值", true);
    AddEdit(1465, "预设值", true);
    AddEdit(1466, "比较值", true);
    AddButtons(1053, 1054);
    AddArea("计数通道", {1350, 1374, 1467, 1468, 1465, 1466, 1053, 1054});
    // Each value takes its register (high word) and the next one (low word),
    // so the last register of the D range cannot start one.
    auto pair = [](int id, BFMNode SpecChannel::*high, BFMNode SpecChannel::*low) {
        // The rule itself holds the high word and pPair the low one: a value placed on D100 has
        // its high word in D100 and its low word in D101.
        structFieldRule rule = DField(id, high, 1);
        rule.pPair = low;
        return rule;
    };
    // There is no mode combo, hence the id 0 and MODES_NONE. Without a record the section has no
    // channels.
    structSection s = ChannelSection(1350, "计数通道_%d", 0, 1053, 1054, MODES_NONE, 0,
                                     m_pRecord ? m_pRecord->Channels.size() : 0);
    // The current count, 1374, comes last here although it stands first in the area; rule order
    // and screen order are independent lists.
    s.fields = {pair(1467, &SpecChannel::BFMMaxValueH, &SpecChannel::BFMMaxValueL),
                pair(1468, &SpecChannel::BFMMinValueH, &SpecChannel::BFMMinValueL),
                pair(1465, &SpecChannel::BFMPresetValueH, &SpecChannel::BFMPresetValueL),
                pair(1466, &SpecChannel::BFMBiJiaoValueH, &SpecChannel::BFMBiJiaoValueL),
                pair(1374, &SpecChannel::BFMCurrentValueH, &SpecChannel::BFMCurrentValueL)};
    AddSection(s);
    AddNote("说明：\n1、前面有“D”标记的表示该项对应主模块 D 寄存器地址\n"
            "2、系统块中配置的元件可以是占用两个 D 寄存器的双字元件\n"
            "3、每个配置的元件只能读或者只能写：既要读又要写的值（如当前计数值）配置为读，程序用 DTO 指令写入");
}
