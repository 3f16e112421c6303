/*
 * Builds the weighing dialog in the constructor, with one table as the source for the eight
 * numeric parameters. The table is walked twice, first to create the edits and later to create
 * their range rules, so the two can't drift apart. The remaining channel items are D register
 * fields added around it, and the base class runs the dialog from the finished section.
 */
#include "sysblock/modules/MoniWTSet.h"

#include "model/StringTable.h"

CMoniWTSet::CMoniWTSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    AddEdit(1056, "模块识别码", true);
    AddEdit(1302, "模块版本", true);
    AddEdit(1052, "模块状态", true);
    // Starts hidden, yet it has a module rule and a place in the area like the other items.
    AddEdit(1303, "指令执行状态:", true).bVisible = false;
    m_moduleRules = {{1052, &SpecModal::BFMErrorState}, {1056, &SpecModal::BFMIdentify},
                     {1302, &SpecModal::BFMVersion}, {1303, &SpecModal::BFMOverflow}};
    AddArea("", {1056, 1302, 1052, 1303});
    AddStatic(1350, "");
    AddCombo(1338, "通道状态");
    struct structParameter {
        int id;
        const char* label;
        const char* unit;
        BFMNode SpecChannel::*node;
        int low, high, limit, value;
    };
    // After the member come the lowest and highest value, the input length and the default. The
    // length matches the digits of the highest value: 32767 needs 5, 3000 needs 4. Raising a
    // maximum past a power of ten means raising the length and the range in the unit text too.
    const structParameter parameters[] = {
        {1548, "清零范围", "% (1%~99%)", &SpecChannel::BFMAvgValue, 1, 99, 2, 20},
        {1549, "满量程", "(1~32767)", &SpecChannel::BFMX0, 1, 32767, 5, 30000},
        {1550, "重量分度值", "d (1~10)", &SpecChannel::BFMAvgCount, 1, 10, 2, 1},
        {1555, "追零范围", "d (0~3000)", &SpecChannel::BFMReserve2, 0, 3000, 4, 0},
        {1556, "追零时间", "秒 (1~10)", &SpecChannel::BFMReserve3, 1, 10, 2, 1},
        {1551, "滤波等级", "(0~5)", &SpecChannel::BFMY0, 0, 5, 1, 2},
        {1375, "判稳范围", "d (1~1000)", &SpecChannel::BFMX1, 1, 1000, 4, 1},
        {1552, "判稳时间", "百毫秒 (1~100)", &SpecChannel::BFMY1, 1, 100, 3, 3},
    };
    AddEdit(1547, "重量值", true);
    for (const structParameter& p : parameters)
        AddEdit(p.id, p.label, false, p.limit).strUnit = p.unit;
    AddEdit(1553, "指令发送", true);
    AddEdit(1061, "AD值(双字)", true);
    AddButtons(1053, 1054);
    AddArea("输入通道", {1350, 1338, 1547, 1548, 1549, 1550, 1551, 1555, 1556, 1375, 1552, 1553, 1061, 1053, 1054});
    size_t firstIn, countIn, firstOut, countOut;
    CountChannels(firstIn, countIn, firstOut, countOut);
    structSection s = ChannelSection(1350, g_fLoadString(62881), 1338, 1053, 1054, MODES_INPUT, firstIn, countIn);
    s.fields.push_back(DField(1547, &SpecChannel::BFMReserve1));
    // The default is applied when the field is empty: an empty 1548 becomes 20, within its range
    // of 1 to 99.
    for (const structParameter& p : parameters)
        s.fields.push_back(RangeField(p.id, p.node, p.low, p.high, 0, structFieldRule::DEFAULT_WHEN_EMPTY, p.value));
    s.fields.push_back(DField(1553, &SpecChannel::BFMCurValue));
    // A double word on two neighbouring registers: the rule's own member takes the first and pPair
    // the second, so a start at D200 also occupies D201.
    structFieldRule ad = DField(1061, &SpecChannel::BFMF0, 1);
    ad.pPair = &SpecChannel::BFMF1;
    s.fields.push_back(ad);
    AddSection(s);
    AddNote("说明：前面有“D”标记的表示该项对应主模块 D 寄存器地址");
}
