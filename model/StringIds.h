#pragma once
// Ids of the string table (resources/StringTable.txt) by what their texts
// are, for the code that names them: each id is written here once.

// The pages of the system-block sheet: each page's tab caption and the text
// of its item in the project tree.
inline constexpr unsigned k_nIdsPageSaveArea = 63348;       // "保存范围": retention ranges
inline constexpr unsigned k_nIdsPageOutputTable = 63349;    // "输出表": outputs at STOP
inline constexpr unsigned k_nIdsPageInputFilter = 63350;    // "输入过滤器"
inline constexpr unsigned k_nIdsPageSetTime = 63351;        // "设置时间": watchdog and scan times
inline constexpr unsigned k_nIdsPageInputPoint = 63352;     // "输入点": the RUN input
inline constexpr unsigned k_nIdsPageAdvanced = 63353;       // "高级设置"
inline constexpr unsigned k_nIdsPageCommPorts = 63354;      // "通讯口"
inline constexpr unsigned k_nIdsPageIntPriority = 63355;    // "中断优先级"
inline constexpr unsigned k_nIdsPageSpecModules = 63356;    // "特殊模块配置"
inline constexpr unsigned k_nIdsPageCommModules = 63357;    // "通信模块"
inline constexpr unsigned k_nIdsPageInverters = 63358;      // "变频器配置"
inline constexpr unsigned k_nIdsPageCanPorts = 63365;       // "Can口设置"
inline constexpr unsigned k_nIdsPageModbusLink = 63381;     // "MODBUS便捷指令"
inline constexpr unsigned k_nIdsPageTerminalIn = 63400;     // "QXNW输入端子"
inline constexpr unsigned k_nIdsPageTerminalOut = 63401;    // "QXNW输出端子"
inline constexpr unsigned k_nIdsPageBuiltInAnalog = 63462;  // "模拟量及温控配置"
