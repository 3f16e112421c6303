// Reading the program a conversion starts from and saving what it made.
//
// A conversion must never run on a program it could not read (it would
// turn an empty ladder into an empty result and call that converted), and
// must never report success for a result it could not save. Both report
// their fault, count it, and leave every file as it was.

#include "compiler/Grafcomp.h"

#include "compiler/CompileMessages.h"
#include "defs/MessageCodes.h"
#include "model/BaseData.h"
#include "model/ErrorCenter.h"
#include "model/StringTable.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned k_nTextWriteFailed = 63322; // "写入文件失败：%s"
constexpr int k_nNoPosition = 5;

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The two paths name one file (also through links or "..").
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    std::filesystem::path pa = std::filesystem::absolute(a, ec).lexically_normal();
    std::filesystem::path pb = std::filesystem::absolute(b, ec).lexically_normal();
    return pa == pb;
}

} // namespace

bool CGrafcomp::ReadSourceFile(CBaseData& source, const std::string& path)
{
    if (!path.empty() && source.OpenFile(path)) return true;
    ReportError(msgcode::FileOpenFailed, k_nNoPosition, nullptr, nullptr, "", -1, -1, FileNameOf(path));
    return false;
}

bool CGrafcomp::SaveResultFile(CBaseData& result, const std::string& path, const std::string& sourcePath)
{
    bool saved = !path.empty() && !SameFile(path, sourcePath) && result.SaveFile(path);
    if (saved) return true;
    ++m_nErrorCount;
    g_fReportCompileInfo(g_fFormatCompileText(g_fLoadString(k_nTextWriteFailed), {path}),
                         m_bInJob ? ERROR_PAGE_CONVERT : ERROR_PAGE_COMPILE);
    return false;
}
