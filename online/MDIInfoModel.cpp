/*
 * Turns one inverter record into finished text groups in the constructor, so the view needs
 * neither the record nor the reader afterwards. Words 0 to 2 give the version, 3 to 5 the rated
 * values, 6 the run state and 7 to 9 the errors.
 */
#include "online/MDIInfoModel.h"

#include "defs/HWLexer.h"

namespace {
struct structBitText {
    const char* set;
    const char* clear; // null: nothing
};
// Bit 15 down to bit 0.
const structBitText k_aRunBits[16] = {
    {"运行", "停止"},     {"正转", "反转"},     {"零速运行", nullptr}, {"加速中", nullptr},
    {"减速中", nullptr},  {"恒减速中", nullptr}, {"预励磁中", nullptr}, {"调谐中", nullptr},
    {"过流限制中", nullptr}, {"过压限制中", nullptr}, {"转矩限幅中", nullptr}, {"速度限幅中", nullptr},
    {"变频器故障", nullptr}, {"速度控制", nullptr}, {"转矩控制", nullptr}, {"位置控制", nullptr},
};
} // namespace

std::vector<std::string> CMDIInfoModel::RunStateTexts(uint16_t state)
{
    std::vector<std::string> out;
    for (int i = 0; i < 16; ++i) {
        // Entry i belongs to bit 15 - i. For state 0x4000, i = 0 is clear and gives "停止", i = 1 is
        // set and gives "正转", and the other clear bits add nothing.
        const bool set = state & (0x8000u >> i);
        const char* text = set ? k_aRunBits[i].set : k_aRunBits[i].clear;
        if (text) out.emplace_back(text);
    }
    return out;
}

CMDIInfoModel::CMDIInfoModel(const structMDIInfo& info, IHWLexer* inverter)
{
    const auto& w = info.wData;
    auto n = [](uint16_t v) { return std::to_string(static_cast<unsigned>(v)); };
    m_groups.push_back({"版本", {{"MDI系列号", n(w[0])}, {"MDI软件版本号", n(w[1])}, {"客户定制版本号", n(w[2])}}});
    m_groups.push_back({"参数", {{"MDI额定容量", n(w[3])}, {"MDI额定电压", n(w[4])}, {"MDI额定电流", n(w[5])}}});
    structInfoGroup state{"运行状态", {}};
    for (const std::string& text : RunStateTexts(w[6])) state.rows.push_back({"", text});
    m_groups.push_back(state);
    structInfoGroup errors{"错误类型", {}};
    const char* const names[3] = {"MDI第一次异常类型", "MDI第二次异常类型", "MDI第三次异常类型"};
    for (int i = 0; i < 3; ++i) {
        std::string value = n(w[7 + i]);
        std::string desc, level;
        // The plain number stays when there is no reader or it does not know the code.
        if (inverter && inverter->GetMDIRunErrorInfo(w[7 + i], desc, level)) value = desc;
        errors.rows.push_back({names[i], value});
    }
    m_groups.push_back(errors);
}
