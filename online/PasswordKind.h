#pragma once
// The three PLC passwords and what belongs to each: the check and set codes
// (version 1/2), the texts the checks and reports use, and the kept password.

#include <string>

#include "comm/CommTypes.h"

enum EnumPasswordKind { PASSWORD_DOWNLOAD = 0, PASSWORD_UPLOAD = 1, PASSWORD_MONITOR = 2 };

struct structPasswordKind {
    EnumCmd nCheckV1, nCheckV2; // CheckPassword
    EnumCmd nSetV1, nSetV2;     // SettingPassword
    const char* strOperation;   // "下载"
    const char* strCheckText;   // "校验下载密码"
    const char* strSetTitle;    // "设置下载密码"
    std::string* pKeptText;
    int* pKeptFlag;
};

const structPasswordKind& g_fPasswordKind(EnumPasswordKind kind);
// The kept password when it may be used (flag 1, text not empty).
bool g_fUsableKeptPassword(EnumPasswordKind kind, std::string& text);
