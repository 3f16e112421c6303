#pragma once
// The line the output pane shows for a message: its code, where it stands
// (the program, the SFC element of an inner ladder, the line or the cell,
// counted from 1 as the editors' status bar counts), then its text.
//     "E1003: MAIN(行3, 列2): X2:开路"
//     "E1003: SFC1 S20 内置(行1, 列1): X2:开路"
//     "E1003: SFC1(行4, 列1) 内置(行1, 列1): X2:开路"   (a transition's ladder)
//     "E0001: SBR_1(行5): FEND:输入了错误的指令"

#include <functional>
#include <string>

struct structErrorMessage;

// The program's name shown for a file path ("" keeps the file's own name).
using FnProgramName = std::function<std::string(const std::string& path)>;

std::string g_fOutputLineText(const structErrorMessage& record, const FnProgramName& programName);
