/*
 * Ties each password kind to its command codes, its texts and the global variables that keep its
 * password.
 */
#include "PasswordKind.h"

#include "KeptPasswords.h"

const structPasswordKind& g_fPasswordKind(EnumPasswordKind kind)
{
    // The rows must stay in the order of EnumPasswordKind, because the kind is used directly as
    // the index, without a bounds check.
    static const structPasswordKind kinds[3] = {
        {90, 64, 89, 63, "下载", "校验下载密码", "设置下载密码", &g_strDownloadPassword, &g_bDownloadPasswordOK},
        {88, 62, 87, 61, "上载", "校验上载密码", "设置上载密码", &g_strUploadPassword, &g_bUploadPasswordOK},
        {92, 32, 91, 69, "监控", "校验监控密码", "设置监控密码", &g_strMonitorPassword, &g_bMonitorPasswordOK},
    };
    return kinds[kind];
}

bool g_fUsableKeptPassword(EnumPasswordKind kind, std::string& text)
{
    const structPasswordKind& k = g_fPasswordKind(kind);
    if (*k.pKeptFlag != 1 || k.pKeptText->empty()) return false;
    text = *k.pKeptText;
    return true;
}
