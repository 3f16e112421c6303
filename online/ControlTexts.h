#pragma once
// The texts of the PLC control, clock and storage-card commands.

namespace control_text {
// Questions and messages of the control commands.
inline constexpr const char* kSetState = "确定要将 PLC 置于%s状态吗？";
inline constexpr const char* kRun = "运行";
inline constexpr const char* kStop = "停止";
inline constexpr const char* kReset = "复位";
inline constexpr const char* kAskReset = "确定要进行复位操作吗？";
inline constexpr const char* kLeaveOnlineModify = "执行此操作将会退出在线修改状态，是否继续？";
inline constexpr const char* kAskSolidify = "是否需要固化PLC中的程序？";
inline constexpr const char* kSolidify = "固化";
inline constexpr const char* kModeSwitchOff =
    "PLC拨动开关处于“OFF”位置，无法使用软件控制PLC运行，请将拨动开关拨至“ON”或“TM”位置";
inline constexpr const char* kDataLoss = "注意：您的操作将丢失控制器中的当前数据，要继续吗?";
inline constexpr const char* kStopRunning = "注意：\n        PLC处于运行状态，确定要将PLC停止并且继续操作吗？";
inline constexpr const char* kRunStopped = "PLC处于停止状态，确定要将PLC运行并且继续操作吗？";
inline constexpr const char* kReadState = "读取当前PLC的状态";
inline constexpr const char* kRunning = "PLC运行中";
inline constexpr const char* kStopped = "PLC已停止";
// The output lines of a PLC that told of a run error: the code and the model's
// text for it; it stopped on it, or it runs on.
inline constexpr const char* kRunErrorStop = "PLC运行出错已停止: 错误%d, %s";
inline constexpr const char* kRunErrorGoesOn = "PLC运行出错，仍在运行: 错误%d, %s";
inline constexpr const char* kUnknownError = "未知错误";
inline constexpr const char* kClearPLCErrors = "清除PLC错误";
inline constexpr const char* kClearInverterErrors = "清除变频器错误";
inline constexpr const char* kBoxName = "设置操作盒名称";
inline constexpr const char* kBoxNamePrompt = "请输入名称：";
inline constexpr const char* kBoxCount = "设置操作盒下载次数";
inline constexpr const char* kBoxCountPrompt = "请输入下载次数:";

// The confirmation-code dialog.
inline constexpr const char* kValidateTitle = "验证";
inline constexpr const char* kValidateWarning = "警告：";
inline constexpr const char* kValidateExplain = "您的操作将是破坏性的，将会清除PLC中的数据，请您输入确认码再次确认！";
inline constexpr const char* kValidateCodeLabel = "验证码";
inline constexpr const char* kValidateInputLabel = "请输入";
inline constexpr const char* kValidateWrong = "验证码不正确，请重新输入验证码";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";
} // namespace control_text
