#pragma once
// The power budget tool's own texts, Chinese and English; the language is
// the IDE's UI language (the registry value "Language").

#include "platform/Registry.h"

#include <cstdint>
#include <string>

struct structPowerTexts {
    const char* szTitle;
    const char* szSeries;
    const char* szMainModule;
    const char* szExtendModules;
    const char* szResult;
    const char* szPowerLine;   // the fourth result line
    const char* szClose;
    const char* szNote;
    const char* szNoteDelete;
    const char* szColumns;     // the grid's titles, divided at "|"
    const char* szActive;
    const char* szPassive;
    const char* szNoTable;     // the power table cannot be read
};

inline const structPowerTexts& g_fPowerTexts(bool english)
{
    static const structPowerTexts chinese{
        "电源容量核算", "PLC系列：", "主模块：", "扩展模块：", "计算结果", "总功率", "关闭", "说明：",
        "1、使用 [Delete] 键可以删除某个地址上的扩展模块", "地址|模块类型|5V/GND|24V/GND|24V/COM|有源/无源",
        "有源", "无源", "读取PLC模块信息失败"};
    static const structPowerTexts englishTexts{
        "Check power supply capacity", "PLC Type:", "Main Module:", "Extend Module:", "Result", "Power", "Close",
        "Note:", "1. You can use [Delete] key to remove extend modules at given address.",
        "Address|Module Type|5V/GND|24V/GND|24V/COM|Active/Passive", "Active", "Passive",
        "Failed to read PLC module information."};
    return english ? englishTexts : chinese;
}

// The language identifiers the tool knows; any other shows Chinese.
inline constexpr unsigned k_nPowerLangEnglish = 1033;

// Whether the IDE's UI language (the value "Language" it stores under
// "Software\Halvex\Tarvik\Settings") is English.
inline bool g_fPowerUsesEnglish(const platform::CRegistry& registry)
{
    uint32_t language = 0;
    return registry.QueryDWORD("Software\\Halvex\\Tarvik\\Settings", "Language", language) &&
           language == k_nPowerLangEnglish;
}
