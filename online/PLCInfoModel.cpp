/*
 * Converts one information record into display strings, all within the constructor: first the
 * property groups, then the module rows. Word indexes into wData pick the values, the decode
 * functions unpack them, and the hardware reader supplies model-specific texts, with fixed
 * fallback texts where it has none. The model's feature flags decide which optional groups appear.
 * Afterwards the object only hands out the finished lists and does not call the reader again.
 */
#include "online/PLCInfoModel.h"

#include "defs/HWLexer.h"
#include "model/DisplayModel.h"
#include "online/PLCInfoDecode.h"
#include "online/RunErrorText.h"

#include <cstdio>

namespace {
std::string number(int value) { return std::to_string(value); }
std::string withUnit(int value, const char* unit) { return std::to_string(value) + unit; }
} // namespace

const char* const CPLCInfoModel::k_aModuleHeaders[k_nColCount] = {"模块编号", "模块类型", "输入", "输出", "版本号", "模块状态"};
const int CPLCInfoModel::k_aModuleWidths[k_nColCount] = {100, 150, 50, 50, 80, 80};

CPLCInfoModel::CPLCInfoModel(const structPLCInfo& info, IHWLexer* hardware, const std::string& modelName,
                             bool simulated)
    : m_info(info), m_pHWLexer(hardware), m_strModelName(modelName), m_bSimulated(simulated)
{
    // Without a model the battery and serial-port rows stay out.
    if (!m_pHWLexer || !m_pHWLexer->GetModCharacter(&m_features)) m_features = structModCharacter{};
    // Needs m_features settled first, since the flags choose the battery and serial-port rows.
    fillGroups();
    fillModules();
}

// Code 0 never reaches the lookup: the caller's own "no error" text is returned. A code without a
// description still gives a text, so the row is never blank for lack of a match.
std::string CPLCInfoModel::runErrorText(int code, const char* none) const
{
    if (code == 0) return none;
    std::string desc;
    if (g_fRunErrorDescription(m_pHWLexer, m_bSimulated, code, desc)) return desc;
    return "未知错误";
}

void CPLCInfoModel::fillGroups()
{
    const auto& w = m_info.wData;
    const bool qxnr = m_strModelName == k_strDisplayModel;
    // Takes the reader's query as a member pointer so that the run state and the battery state
    // share one fallback for a missing reader or an unknown code.
    auto text = [this](int (IHWLexer::*query)(int, std::string&), int code) {
        std::string out;
        if (m_pHWLexer && (m_pHWLexer->*query)(code, out)) return out;
        return std::string("未知状态");
    };

    m_groups.push_back({"版本", {{"CPU类型", m_strModelName}, {"版本号", g_fFormatFirmwareVersion(w[1])}}});
    // The rows run current, maximum, minimum, while the record holds them as words 6, 8 and 7.
    m_groups.push_back({"扫描速率(ms)", {{"当前", withUnit(w[6], "ms")}, {"最大值", withUnit(w[8], "ms")},
                                         {"最小值", withUnit(w[7], "ms")}}});
    m_groups.push_back({"运行错误信息", {{"系统错误编号", number(w[3])},
                                         {"系统错误描述", runErrorText(w[3], "无系统错误")},
                                         {"执行错误编号", number(w[4])},
                                         {"执行错误描述", runErrorText(w[4], "无执行错误")}}});
    m_groups.push_back({"程序容量", {{"程序容量", withUnit(w[2], "K步")}}});
    if (m_features.DispBatteryInfo) m_groups.push_back({"电池电压", {{"电压", g_fFormatBatteryVoltage(w[5])}}});
    structInfoGroup state{"运行状态指示", {{"状态指示", text(&IHWLexer::GetRunStateText, w[9])}}};
    if (m_features.DispBatteryInfo) state.rows.push_back({"电池电压低指示", text(&IHWLexer::GetBatteryStateText, w[10])});
    m_groups.push_back(state);

    // Inputs sit in the high byte and outputs in the low byte: 0x1810 means 24 inputs and 16
    // outputs.
    structInfoGroup io{"I/O点数", {{"本机输入", number(w[12] >> 8)}, {"本机输出", number(w[12] & 0xFF)}}};
    if (!qxnr) {
        io.rows.push_back({"扩展输入", number(w[13] >> 8)});
        io.rows.push_back({"扩展输出", number(w[13] & 0xFF)});
    }
    m_groups.push_back(io);
    // For k_strDisplayModel word 13 carries analog counts in nibbles instead of expansion I/O,
    // which is why the expansion rows are left out above. 0x0241 gives 1 AD, 2 DA and 4 PT points.
    // Other models take the analog counts from the two bytes of word 22.
    if (qxnr)
        m_groups.push_back({"本机模拟量点数", {{"AD点数", number(w[13] & 0xF)}, {"DA点数", number((w[13] >> 8) & 0xF)},
                                               {"PT点数", number((w[13] >> 4) & 0xF)}}});
    else
        m_groups.push_back({"本机模拟量点数", {{"输入点数", number(w[22] >> 8)}, {"输出点数", number(w[22] & 0xFF)}}});

    auto port = [this](int index, uint16_t word) {
        char name[32];
        std::snprintf(name, sizeof name, "串口%d信息", index);
        const structPortSettingsText s = g_fDecodePortSettingsWord(word);
        m_groups.push_back({name, {{"协议类型", s.strProtocol}, {"波特率", s.strBaud}, {"数据位", s.strDataBits},
                                   {"奇偶校验位", s.strParity}, {"停止位", s.strStopBits}}});
    };
    if (m_features.DispCOM1Info) port(1, w[23]);
    if (m_features.SelfHasCom2) port(2, w[28]);
}

// An empty result is the caller's sign for an unknown module, so a successful lookup that yields
// empty text is treated the same way.
std::string CPLCInfoModel::expModuleType(int code) const
{
    std::string out;
    if (m_pHWLexer && m_pHWLexer->GetExpModTypeText(code, out)) return out;
    return {};
}

std::string CPLCInfoModel::commModuleType(int code) const
{
    std::string out;
    if (m_pHWLexer && m_pHWLexer->GetCommModTypeText(code, out)) return out;
    return {};
}

void CPLCInfoModel::fillModules()
{
    const auto& w = m_info.wData;
    int index = 0;
    for (int i = 14; i <= 21; ++i) {
        const uint16_t word = w[i];
        if (word == k_wNoModule) continue;
        ModuleRow row;
        // The number counts occupied slots from 0, not slot positions: with word 14 empty, a
        // module in word 15 is number 0. Faulty and unknown modules use up a number too.
        row[k_nColNumber] = number(index++);
        const structExpModuleWord m = g_fDecodeExpModuleWord(word);
        // The error word is tested before the lookup because its bits would otherwise decode as an
        // ordinary type, 15.
        const std::string type = word == k_wModuleError ? std::string() : expModuleType(m.nTypeCode);
        if (word == k_wModuleError || type.empty()) {
            row[k_nColType] = word == k_wModuleError ? "模块出错" : "未知模块";
            row[k_nColInputs] = row[k_nColOutputs] = row[k_nColVersion] = "*";
        } else {
            row[k_nColType] = type;
            row[k_nColInputs] = number(m.nInputs);
            row[k_nColOutputs] = number(m.nOutputs);
            row[k_nColVersion] = number(m.nVersion);
        }
        // The status cell stays empty, as an expansion word has no status bits.
        m_modules.push_back(row);
    }
    for (int i = 24; i <= 27; ++i) {
        const uint16_t word = w[i];
        if (word == k_wNoModule) continue;
        ModuleRow row;
        const structCommModuleWord m = g_fDecodeCommModuleWord(word);
        const std::string type = word == k_wModuleError ? std::string() : commModuleType(m.nTypeCode);
        row[k_nColInputs] = row[k_nColOutputs] = "*";
        if (word == k_wModuleError || type.empty()) {
            // No number is decoded from such a word.
            row[k_nColNumber] = "*";
            row[k_nColType] = word == k_wModuleError ? "模块出错" : "未知模块";
            row[k_nColVersion] = row[k_nColStatus] = "*";
        } else {
            // The number comes from the word itself, not from a running count, so it can equal
            // that of an expansion row.
            row[k_nColNumber] = number(m.nNumber);
            row[k_nColType] = type;
            row[k_nColVersion] = number(m.nVersion);
            row[k_nColStatus] = g_fCommModuleStatusText(m.nStatus);
        }
        m_modules.push_back(row);
    }
}
