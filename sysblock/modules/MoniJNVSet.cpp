/*
 * Lays out the dialog in the constructor and handles by hand the two things plain rules don't
 * cover: the loopback choice and the continuous block. The block is kept in the channel as a start
 * register and a count, while its end register and last BFM number are derived for display and
 * never stored. The Load and Show overrides carry the record into the controls, the Store
 * overrides carry it back, and ShowBlockEnd recomputes the derived texts after a load or when a
 * field is left.
 */
#include "sysblock/modules/MoniJNVSet.h"

CMoniJNVSet::CMoniJNVSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    m_bUsesReader = false;
    AddEdit(1056, "识别码", true, 0);
    AddEdit(1302, "版本", true, 0);
    structModuleControl& loop = AddCombo(1045, "环回测试");
    // The item values equal their positions in the list, which lets LoadModuleExtra and
    // StoreModuleExtra use nSelected directly as the stored value.
    loop.items = {{0, "是"}, {1, "否"}};
    loop.bEnabled = true;
    m_moduleRules = {{1056, &SpecModal::BFMIdentify}, {1302, &SpecModal::BFMVersion}};
    struct structItem {
        int id;
        const char* label;
        const char* bfm;
        BFMNode SpecChannel::*node;
    };
    const structItem system[] = {
        {1522, "上线唤醒", "#2000", &SpecChannel::BFMReserve2000}, {1490, "系统状态", "#900", &SpecChannel::BFMReserve1},
        {1492, "开盖次数", "#901", &SpecChannel::BFMReserve2},      {1494, "信号强度", "#902", &SpecChannel::BFMReserve3},
        {1496, "TEST", "#903", &SpecChannel::BFMReserve4},
    };
    // Matched by index with discreteIds and with the labels: entry i is control discreteIds[i],
    // labelled #1000 + i. The last, i = 9, is control 1520 on BFMReserve14 with label #1009.
    // Reordering one array alone would store values under the wrong address.
    BFMNode SpecChannel::*const discrete[] = {
        &SpecChannel::BFMReserve5,  &SpecChannel::BFMReserve6,  &SpecChannel::BFMReserve7, &SpecChannel::BFMReserve8,
        &SpecChannel::BFMReserve9,  &SpecChannel::BFMReserve10, &SpecChannel::BFMReserve11,
        &SpecChannel::BFMReserve12, &SpecChannel::BFMReserve13, &SpecChannel::BFMReserve14};
    const int discreteIds[] = {1498, 1500, 1502, 1504, 1506, 1508, 1514, 1516, 1518, 1520};
    for (const structItem& item : system)
        AddEdit(item.id, item.label, true, item.id == 1522 ? 0 : 4).strUnit = item.bfm;
    for (int i = 0; i < 10; ++i)
        AddEdit(discreteIds[i], "#" + std::to_string(1000 + i), true);
    AddEdit(1510, "起 始", true);
    AddEdit(1513, "个 数", false, 3);
    AddEdit(1512, "截 止", true, 0).bReadOnly = true;
    AddStatic(63400, "#1199");
    AddArea("系统区", {1056, 1302, 1045, 1522, 1490, 1492, 1494, 1496});
    AddArea("离散数据定义", {1498, 1500, 1502, 1504, 1506, 1508, 1514, 1516, 1518, 1520});
    AddArea("连续数据定义", {1510, 1513, 1512, 63400});
    structSection s;
    // One set of fields serves the single channel; a missing record or one without channels gives
    // a count of 0.
    s.nCount = m_pRecord && !m_pRecord->Channels.empty() ? 1 : 0;
    // The test order.
    for (int id : {1490, 1492, 1494, 1496, 1522})
        for (const structItem& item : system)
            if (item.id == id)
                s.fields.push_back(DField(id, item.node));
    for (int i = 0; i < 10; ++i)
        s.fields.push_back(DField(discreteIds[i], discrete[i]));
    // The block must end inside the D range; start and count are stored together.
    s.fields.push_back(DField(1510, nullptr, k_nMaxBlock));
    // The count has no member of its own because StoreChannelExtra writes it with the start. Its
    // upper bound fits the BFM area: 190 words from #1010 end at #1199.
    structFieldRule count{1513, nullptr};
    count.nLow = 1;
    count.nHigh = k_nMaxBlock;
    s.fields.push_back(count);
    AddSection(s);
    AddNote("说明: 1、#XXXX 表示BFM区的地址;\n2、前面有“D”标记的表示该项对应主模块 D 寄存器地址");
    AddNote("连续数据定义,最大区间为#1010-1199.\n最多定义190个\n元件。");
}

// The saved value counts when it is marked used and is 0 or 1; otherwise the first item is
// selected.
void CMoniJNVSet::LoadModuleExtra()
{
    const BFMNode& loop = m_pRecord->BFMSaveSet;
    Control(1045).nSelected = loop.Used == 1 && (loop.Value == 0 || loop.Value == 1) ? loop.Value : 0;
}

void CMoniJNVSet::StoreModuleExtra()
{
    m_pRecord->BFMSaveSet.Used = 1;
    // A combo without a selection has a negative index, which is stored as 0.
    m_pRecord->BFMSaveSet.Value = static_cast<int16_t>(std::max(Control(1045).nSelected, 0));
}

// The used mark is cleared first and set again when both fields hold a value, so a start without a
// count, or the reverse, leaves the block marked unused. Value and ContinuousCount then keep their
// old contents, which ShowChannelExtra ignores.
void CMoniJNVSet::StoreChannelExtra(const structSection&, SpecChannel& channel)
{
    channel.BFMReserve15.Used = 0;
    const std::optional<int> start = FieldValue(1510);
    const std::optional<int> count = FieldValue(1513);
    if (start && count) {
        channel.BFMReserve15.Used = 1;
        channel.BFMReserve15.Value = static_cast<int16_t>(*start);
        channel.ContinuousCount = static_cast<uint16_t>(*count);
    }
}

void CMoniJNVSet::ShowChannelExtra(const structSection&, const SpecChannel& channel)
{
    if (channel.BFMReserve15.Used == 1) {
        SetField(1510, std::to_string(channel.BFMReserve15.Value));
        SetField(1513, std::to_string(channel.ContinuousCount));
        // The end is inclusive, hence the - 1: start 100 with count 20 ends at 119.
        SetField(1512, std::to_string(channel.BFMReserve15.Value + channel.ContinuousCount - 1));
    } else {
        for (int id : {1510, 1513, 1512})
            SetField(id, "");
    }
    ShowBlockEnd(true);
}

// Works from the texts in the fields, not from the record, so it also follows input that is not
// stored yet. The end register is written when both start and count are present. The BFM label
// counts from #1010: a count of 20 shows #1029, and an empty count shows #1009.
void CMoniJNVSet::ShowBlockEnd(bool lastBfm)
{
    const std::optional<int> start = FieldValue(1510);
    const std::optional<int> count = FieldValue(1513);
    if (start && count)
        SetField(1512, std::to_string(*start + *count - 1));
    if (lastBfm)
        Control(63400).strText = "#" + std::to_string(1009 + count.value_or(0));
}

// Entering the end field refreshes the register number alone; the BFM label depends on the count
// and was updated when that field was left.
void CMoniJNVSet::OnFieldLeft(int id)
{
    if (id == 1510 || id == 1513)
        ShowBlockEnd(true);
    else if (id == 1512)
        ShowBlockEnd(false);
}
