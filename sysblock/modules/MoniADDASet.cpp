/*
 * Builds the analog module dialog from controls, module rules and one section each for inputs and
 * outputs, then moves the conversion speed between its combo and the record. The static helpers
 * take the dialog as a parameter so that another dialog can reuse them. Sections must exist before
 * the definitions load, because loading writes the defaults into their field rules.
 */
#include "sysblock/modules/MoniADDASet.h"

#include "model/StringTable.h"

CMoniADDASet::CMoniADDASet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware)
{
    size_t firstIn, countIn, firstOut, countOut;
    CountChannels(firstIn, countIn, firstOut, countOut);
    // Kept for the load and store hooks, which touch the speed only when the module has inputs.
    m_nInputs = countIn;
    AddSpeedCombo(*this);
    AddEdit(1052, "错误状态", true);
    AddEdit(1056, "模块识别码", true);
    AddEdit(1302, "模块版本", true);
    m_moduleRules = {{1052, &SpecModal::BFMErrorState}, {1056, &SpecModal::BFMIdentify},
                     {1302, &SpecModal::BFMVersion}};
    AddArea("", {1045, 1052, 1056, 1302});
    AddInputControls(*this);
    AddOutputControls(*this);
    AddSection(InputSection(firstIn, countIn));
    AddSection(OutputSection(firstOut, countOut));
    AddNote(k_strNote);
}

void CMoniADDASet::AddSpeedCombo(CModuleDlg& dlg)
{
    structModuleControl& speed = dlg.AddCombo(1045, "AD转换速度");
    // Position matters: LoadSpeed and StoreSpeed treat the item index as the stored speed plus
    // one, with index 0 for unused. Reordering the items would change the meaning of stored
    // records.
    speed.items = {{0, "自动"}, {1, "普通"}, {2, "高速"}};
}

void CMoniADDASet::AddInputControls(CModuleDlg& dlg)
{
    dlg.AddStatic(1350, "");
    dlg.AddCombo(1338, "模式");
    dlg.AddEdit(1059, "平均采样次数", false, 4);
    dlg.AddEdit(1339, "零点数字量", false, 6);
    dlg.AddEdit(1341, "数字量最大值", false, 5);
    dlg.AddEdit(1373, "采样平均值", true);
    dlg.AddEdit(1374, "采样当前值", true);
    dlg.AddButtons(1053, 1054);
    dlg.AddArea("输入通道", {1350, 1338, 1059, 1339, 1341, 1373, 1374, 1053, 1054});
}

void CMoniADDASet::AddOutputControls(CModuleDlg& dlg)
{
    dlg.AddStatic(1376, "");
    dlg.AddCombo(1340, "模式");
    dlg.AddEdit(1060, "通道输出值", true);
    dlg.AddEdit(1342, "零点数字量", false, 6);
    dlg.AddEdit(1343, "数字量最大值", false, 5);
    dlg.AddButtons(1055, 1058);
    dlg.AddArea("输出通道", {1376, 1340, 1060, 1342, 1343, 1055, 1058});
}

CModuleDlg::structSection CMoniADDASet::InputSection(size_t first, size_t count)
{
    using R = structFieldRule;
    structSection s = ChannelSection(1350, g_fLoadString(62881), 1338, 1053, 1054, MODES_INPUT, first, count);
    // The two scale points and the sample count carry a message for an empty field and so are
    // required; the D registers may stay empty.
    s.fields = {RangeField(1059, &SpecChannel::BFMAvgCount, 1, 4096, 63209, R::DEFAULT_WHEN_EMPTY),
                RangeField(1339, &SpecChannel::BFMX0, -10000, 10000, 63210, R::DEFAULT_ALWAYS),
                RangeField(1341, &SpecChannel::BFMX1, -10000, 10000, 63211, R::DEFAULT_ALWAYS),
                DField(1373, &SpecChannel::BFMAvgValue), DField(1374, &SpecChannel::BFMCurValue)};
    // Runs after the last field, when both scale points have passed their own range tests. Equal
    // values pass: 0 and 0 is accepted, 100 and 50 is refused.
    s.orders = {{1374, 1339, 1341, false, 62883}};
    return s;
}

CModuleDlg::structSection CMoniADDASet::OutputSection(size_t first, size_t count)
{
    using R = structFieldRule;
    structSection s = ChannelSection(1376, g_fLoadString(62882), 1340, 1055, 1058, MODES_OUTPUT, first, count);
    R zero = RangeField(1342, &SpecChannel::BFMX0, -10000, 10000, 63212, R::DEFAULT_ALWAYS);
    // The mode of id 2 starts its scale at -500.
    zero.nSpecialMode = 2;
    // SetAnalogDefaults later replaces nDefault only, so this value survives loading.
    zero.nSpecialDefault = -500;
    s.fields = {DField(1060, &SpecChannel::BFMCurValue), zero,
                RangeField(1343, &SpecChannel::BFMX1, -10000, 10000, 63213, R::DEFAULT_ALWAYS)};
    s.orders = {{1343, 1342, 1343, false, 62883}};
    return s;
}

void CMoniADDASet::SetAnalogDefaults(CModuleDlg& dlg, int low, int high, int samples)
{
    // Inputs and outputs get the same scale ends. An id without a rule is skipped, so a dialog may
    // lack some of these fields.
    for (const auto& [id, value] : {std::pair{1059, samples}, {1339, low}, {1341, high}, {1342, low}, {1343, high}})
        if (structFieldRule* rule = dlg.Rule(id))
            rule->nDefault = value;
}

bool CMoniADDASet::LoadDefinitions()
{
    // The base call fills the scale points and sample count used below, so it has to come first.
    if (!CModuleDlg::LoadDefinitions())
        return false;
    SetAnalogDefaults(*this, m_nLowPoint, m_nHighPoint, m_nSampleCount);
    return true;
}

void CMoniADDASet::LoadSpeed(CModuleDlg& dlg, const SpecModal& record, bool inputs)
{
    if (!inputs)
        return;
    structModuleControl& speed = dlg.Control(1045);
    speed.bEnabled = true;
    // A used Value of 1 selects item 2, and an unused node selects item 0. A used Value of 5 gives
    // 6, beyond the three items, so nothing is selected and StoreSpeed leaves the node alone.
    const int item = record.BFMTransSpeed.Used == 1 ? record.BFMTransSpeed.Value + 1 : 0;
    speed.nSelected = item >= 0 && item < static_cast<int>(speed.items.size()) ? item : -1;
}

void CMoniADDASet::StoreSpeed(const CModuleDlg& dlg, SpecModal& record, bool inputs)
{
    if (!inputs)
        return;
    const int item = dlg.Control(1045).nSelected;
    if (item < 0)
        return; // a stored speed the list does not know stays as it was
    // Item 0 clears only the Used mark; the old Value stays in the record.
    record.BFMTransSpeed.Used = item > 0 ? 1 : 0;
    if (item > 0)
        record.BFMTransSpeed.Value = static_cast<int16_t>(item - 1);
}

void CMoniADDASet::LoadModuleExtra() { LoadSpeed(*this, *m_pRecord, m_nInputs > 0); }

void CMoniADDASet::StoreModuleExtra() { StoreSpeed(*this, *m_pRecord, m_nInputs > 0); }
