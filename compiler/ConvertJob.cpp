// The conversion job: one program file into another program language,
// saved beside it, on the job's own worker thread.
//
// The job reads its source, converts it, saves the result under the target
// language's extension and tells its window with a blocking 0x465 (wParam 0
// converted and saved, 1 not), then writes the summary line. A source that
// cannot be read and a result that cannot be saved fail the job with their
// message; the save is atomic, so a failed job leaves every file as it was.
// The job reads the project's variables through its own handle on the data
// centre's list; it sets no process-wide state.

#include "compiler/Grafcomp.h"

#include "compiler/CompileMessages.h"
#include "compiler/ExecThread.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/RefData.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"

#include <filesystem>
#include <memory>

namespace {

constexpr unsigned k_nTextBanner = 62741;     // "....转换结果(工程:%s)...."
constexpr unsigned k_nTextConverting = 62699; // "正在转换... ..."

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

bool CGrafcomp::ChangeExtension(std::string& path, const std::string& extension)
{
    if (path.size() < 3) return false;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot != 0) path.erase(dot);
    path += "." + extension;
    return true;
}

int CGrafcomp::ExecuteCompile()
{
    std::unique_ptr<CAction> self(this);
    if (CExecThread::Start(self)) return 1;
    // Not started: the job was deleted with self.
    return 0;
}

bool CGrafcomp::Run()
{
    bool ok = false;
    try {
        ok = RunConversion();
    } catch (...) {
        ok = false;
    }
    platform::CMessagePort::Instance().Send(m_hWnd, k_nMsgConvertDone, ok ? 0 : 1, 0);
    const std::string source = m_lstFiles.empty() ? std::string() : FileNameOf(m_lstFiles.front().FileName);
    g_fReportCompileInfo(source + ":  Total - (" + std::to_string(m_nErrorCount) + ")errors", ERROR_PAGE_CONVERT);
    m_bInJob = 0;
    return ok;
}

bool CGrafcomp::RunConversion()
{
    m_bInJob = 1;
    CErrorCenter::ClearMessage(ERROR_PAGE_CONVERT);
    if (m_pDCenter && !m_pDCenter->GetProjectName().empty())
        g_fReportCompileInfo(g_fFormatCompileText(g_fLoadString(k_nTextBanner), {m_pDCenter->GetProjectName()}),
                             ERROR_PAGE_CONVERT);
    g_fReportCompileInfo(g_fLoadString(k_nTextConverting), ERROR_PAGE_CONVERT);
    m_nErrorCount = 0;
    if (m_lstFiles.empty()) return false;
    const structFileProp& file = m_lstFiles.front();
    m_strCurrentFile = file.FileName;
    // The mode the result is shown in: the editors' own setting.
    const int mode = CResourceCenter::IsShowSymbol() ? 1 : 0;
    CGVTList* globals = m_pDCenter ? m_pDCenter->GetGVTList() : m_pGlobals;

    const char* extension = nullptr;
    std::unique_ptr<CBaseData> source, result;
    switch (file.FileType * 3 + m_nTarget) {
    case 1 * 3 + CONVERT_TO_IL: extension = "IL"; break;
    case 1 * 3 + CONVERT_TO_SFC: extension = "SFC"; break;
    case 2 * 3 + CONVERT_TO_IL: extension = "IL"; break;
    case 2 * 3 + CONVERT_TO_LD: extension = "LD"; break;
    case 0 * 3 + CONVERT_TO_SFC: extension = "SFC"; break;
    case 0 * 3 + CONVERT_TO_LD: extension = "LD"; break;
    default: return false; // the same language, or no program
    }
    switch (file.FileType) {
    case 0: source = std::make_unique<CILData>(); break;
    case 1: source = std::make_unique<CLDData>(); break;
    default: source = std::make_unique<CSFCData>(); break;
    }
    switch (m_nTarget) {
    case CONVERT_TO_IL: result = std::make_unique<CILData>(); break;
    case CONVERT_TO_LD: result = std::make_unique<CLDData>(); break;
    default: result = std::make_unique<CSFCData>(); break;
    }
    if (!ReadSourceFile(*source, file.FileName)) return false;

    // Converted in address form; the result is shown in the editors' mode.
    bool converted = false;
    if (auto* ld = dynamic_cast<CLDData*>(source.get())) {
        ld->SetAddressingWay(0, globals);
        if (m_pDCenter) m_pDCenter->SetLVTListForCompile(&ld->GetLVTList());
        converted = m_nTarget == CONVERT_TO_IL ? ConvertLDToIL(ld, static_cast<CILData*>(result.get()))
                                               : ConvertLDToSFC(ld, static_cast<CSFCData*>(result.get()));
    } else if (auto* chart = dynamic_cast<CSFCData*>(source.get())) {
        chart->SetAddressingWay(0, globals);
        if (m_pDCenter) m_pDCenter->SetLVTListForCompile(&chart->GetLVTList());
        converted = m_nTarget == CONVERT_TO_IL ? ConvertSFCToIL(chart, static_cast<CILData*>(result.get()))
                                               : ConvertSFCToLD(chart, static_cast<CLDData*>(result.get()));
    } else if (auto* il = dynamic_cast<CILData*>(source.get())) {
        if (m_pDCenter) m_pDCenter->SetLVTListForCompile(&il->GetLVTList());
        il->SetAddressWay(0, globals, true);
        converted = m_nTarget == CONVERT_TO_LD ? ConvertILToLD(il, static_cast<CLDData*>(result.get()))
                                               : ConvertILToSFC(il, static_cast<CSFCData*>(result.get()));
    }
    if (m_pDCenter) m_pDCenter->SetLVTListForCompile(nullptr);
    if (!converted) return false;

    std::string path = file.FileName;
    if (!ChangeExtension(path, extension)) {
        ReportError(msgcode::FileOpenFailed, 5, nullptr, nullptr, "", -1, -1, FileNameOf(file.FileName));
        return false;
    }
    // The result keeps the source's local variables and shows the editors' mode.
    CLVTList* sourceLocals = nullptr;
    if (auto* ld = dynamic_cast<CLDData*>(source.get())) sourceLocals = &ld->GetLVTList();
    if (auto* chart = dynamic_cast<CSFCData*>(source.get())) sourceLocals = &chart->GetLVTList();
    if (auto* il = dynamic_cast<CILData*>(source.get())) sourceLocals = &il->GetLVTList();
    if (auto* ld = dynamic_cast<CLDData*>(result.get())) {
        if (sourceLocals) ld->GetLVTList() = *sourceLocals;
        ld->SetAddressingWay(mode, globals);
    } else if (auto* chart = dynamic_cast<CSFCData*>(result.get())) {
        if (sourceLocals) chart->GetLVTList() = *sourceLocals;
        chart->SetAddressingWay(mode, globals);
    } else if (auto* il = dynamic_cast<CILData*>(result.get())) {
        if (sourceLocals) il->GetLVTList() = *sourceLocals;
        il->CombinIL();
        il->SetAddressWay(mode, globals, true);
    }
    if (!SaveResultFile(*result, path, file.FileName)) return false;
    if (m_pDCenter) m_pDCenter->GetCrossRefData()->DelFromCrossRefTbl(FileNameOf(file.FileName));
    return true;
}
