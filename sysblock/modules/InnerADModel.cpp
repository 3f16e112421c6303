#include "sysblock/modules/InnerADModel.h"

#include "model/StringTable.h"
#include "sysblock/modules/MoniADDASet.h"
#include "sysblock/modules/MoniTCSet.h"

namespace {

constexpr int k_calibration[4] = {1544, 1545, 1345, 1346};

struct structLayout {
    size_t inFirst, inCount, outFirst, outCount, tempFirst, tempCount;
};

// The record's channels in order: the inputs, the outputs, the temperatures.
structLayout Layout(const defs::structBuiltInAnalog& channels)
{
    const size_t outFirst = channels.nInputs;
    const size_t tempFirst = outFirst + channels.nOutputs;
    return {0, channels.nInputs, outFirst, channels.nOutputs, tempFirst, channels.nTemperatures};
}

defs::structBuiltInAnalog StatedChannels(IHWLexer* hardware)
{
    defs::structBuiltInAnalog channels;
    if (hardware && !defs::g_fReadBuiltInAnalog(*hardware, channels))
        channels = {};
    return channels;
}

} // namespace

CInnerADModel::CInnerADModel(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware)
    : CModuleDlg(record, reader, hardware), m_channels(StatedChannels(hardware))
{
    structLayout layout = Layout(m_channels);
    // A record with fewer channels than the model has shows only those it holds.
    const size_t held = m_pRecord ? m_pRecord->Channels.size() : 0;
    auto fit = [held](size_t first, size_t& count) { count = first >= held ? 0 : std::min(count, held - first); };
    fit(layout.inFirst, layout.inCount);
    fit(layout.outFirst, layout.outCount);
    fit(layout.tempFirst, layout.tempCount);
    m_nInputs = layout.inCount;

    CMoniADDASet::AddSpeedCombo(*this);
    AddEdit(1052, "错误状态", true);
    AddEdit(1056, "模块识别码:", true).bVisible = false;
    AddEdit(1546, "温度超限状态:", true).bEnabled = layout.tempCount > 0;
    m_moduleRules = {{1052, &SpecModal::BFMErrorState}, {1056, &SpecModal::BFMIdentify},
                     {1546, &SpecModal::BFMOverflow}};
    AddArea("", {1045, 1052, 1056, 1546});
    CMoniADDASet::AddInputControls(*this);
    CMoniADDASet::AddOutputControls(*this);
    AddStatic(1351, "");
    AddCombo(1344, "温度模式");
    AddEdit(1061, "平均采样次数", false, 3);
    AddEdit(1375, "温度平均值", true);
    AddEdit(1377, "温度当前值", true);
    AddEdit(1544, "标准温度值1", false, 5);
    AddEdit(1545, "标准温度值2", false, 5);
    AddEdit(1345, "实测温度值1", false, 5);
    AddEdit(1346, "实测温度值2", false, 5);
    AddButtons(1057, 1062);
    AddArea("温度通道", {1351, 1344, 1061, 1375, 1377, 1544, 1545, 1345, 1346, 1057, 1062});
    AddSection(CMoniADDASet::InputSection(layout.inFirst, layout.inCount));
    AddSection(CMoniADDASet::OutputSection(layout.outFirst, layout.outCount));

    structSection t = ChannelSection(1351, g_fLoadString(63463), 1344, 1057, 1062, MODES_INPUT, layout.tempFirst,
                                     layout.tempCount);
    if (!m_channels.bThermocouples) {
        t.eModes = MODES_OWN;
        for (int id = 0; id <= 6; ++id)
            t.ownModes.emplace_back(id, g_fLoadString(63464 + static_cast<unsigned>(id)));
        t.nOwnClosed = 6;
    }
    t.fields = {RangeField(1061, &SpecChannel::BFMAvgCount, 1, 256, 63209, structFieldRule::DEFAULT_WHEN_EMPTY,
                           k_nTempSamples),
                DField(1375, &SpecChannel::BFMAvgValue), DField(1377, &SpecChannel::BFMCurValue)};
    CMoniTCSet::SetCalibration(t, k_calibration, TempLow(), TempHigh());
    AddSection(t);
    AddNote(std::string(CMoniADDASet::k_strNote) + "\n3、标准温度和实测温度用于校正模块，只能使用摄氏度，单位为 0.1℃");
}

bool CInnerADModel::LoadDefinitions()
{
    if (!CModuleDlg::LoadDefinitions())
        return false;
    CMoniADDASet::SetAnalogDefaults(*this, m_nLowPoint, m_nHighPoint, m_nSampleCount);
    return true;
}

void CInnerADModel::LoadModuleExtra() { CMoniADDASet::LoadSpeed(*this, *m_pRecord, m_nInputs > 0); }

void CInnerADModel::StoreModuleExtra() { CMoniADDASet::StoreSpeed(*this, *m_pRecord, m_nInputs > 0); }

CModuleDlg::Error CInnerADModel::CheckChannelExtra(const structSection& section)
{
    if (section.nComboId != 1344)
        return std::nullopt;
    // Temperatures are calibrated at the temperature range's own end points.
    return CheckCalibration(1544, 1545, 1345, 1346, TempLow(), TempHigh());
}
