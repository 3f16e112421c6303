#pragma once
// What the simulator's run-error codes (SD20..SD24, EnumRunError) mean, in
// both languages of the IDE. The simulator numbers its errors its own way,
// so a tool that shows a simulated PLC's error takes the text from here
// rather than from the model's table of a real PLC's codes.

#include "sim/SimTypes.h"

namespace sim {

struct structRunErrorText {
    int nCode;
    const char* strChinese;
    const char* strEnglish;
};

inline constexpr structRunErrorText k_aRunErrorTexts[] = {
    {RUNERR_PROGRAM_CHECK, "程序检查失败", "program check failed"},
    {RUNERR_WATCHDOG, "扫描时间超过看门狗定时", "scan time exceeded the watchdog time"},
    {RUNERR_NOT_EXECUTABLE, "指令不能执行", "instruction cannot be executed"},
    {RUNERR_OPERAND_KIND, "操作数类型不被接受", "operand of a kind that is not accepted"},
    {RUNERR_OPERAND_VALUE, "操作数数值超出范围", "operand value out of range"},
    {RUNERR_ADDRESS, "元件编号超出范围", "element number out of range"},
    {RUNERR_NESTING, "嵌套层数过深", "nesting too deep"},
    {RUNERR_QUEUE_FULL, "中断队列已满", "interrupt queue full"},
    {RUNERR_DIVISION, "除数为0", "division by zero"},
    {RUNERR_TABLE, "表格参数错误", "bad table parameters"},
    {RUNERR_NO_TARGET, "调用的子程序或跳转目标不存在", "call or jump target missing"},
    {RUNERR_CLOCK, "时钟不能设置", "clock cannot be set"},
};

// The text of a code, or null for a code the simulator does not raise.
inline const char* g_fRunErrorText(int code, bool chinese)
{
    for (const structRunErrorText& entry : k_aRunErrorTexts)
        if (entry.nCode == code) return chinese ? entry.strChinese : entry.strEnglish;
    return nullptr;
}

} // namespace sim
