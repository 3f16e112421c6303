// Lines typed or built by the instruction dialogs: checked by the project's
// instruction-list verifier, reported when refused, and handed to the
// editing operations.

#include "LadderDoc.h"

#include "compiler/Executer.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"

namespace {

constexpr unsigned k_nMsgEnterLine = 63096;
constexpr unsigned k_nMsgNoVerifier = 63097;
constexpr unsigned k_nMsgBadInstruction = 62207;

} // namespace

CLadderDoc::EnumLineCheck CLadderDoc::VerifyLine(const std::string& line, structCheckResult& result)
{
    result = structCheckResult();
    result.nScope = -1;
    result.nElemType = 0xFFFF;
    IEditorHost* host = g_fEditorHost();
    IExecuter* verifier = host ? host->ILVerifier() : nullptr;
    if (!verifier) return LINE_NO_VERIFIER;
    if (verifier->ExecuteVerify(line.c_str(), &result, 0) == 0 || result.HasErrors()) return LINE_REFUSED;
    return LINE_OK;
}

void CLadderDoc::ReportCheckFailure(const structCheckResult& result, const std::string& file)
{
    if (result.arrErrorCode.empty()) return;
    auto* record = new structErrorMessage;
    record->strCode = result.arrErrorCode.front();
    record->nThird = 2;
    // A typed element that does not compile is a compile message of this program.
    record->nDisplayPage = ERROR_PAGE_COMPILE;
    record->strFile = file;
    const std::string argument = result.arrErrorText.empty() ? std::string() : result.arrErrorText.front();
    // The number fills the message's "%d"; a message without one gets none.
    const int number = result.arrErrorNumber.empty() ? -1 : result.arrErrorNumber.front();
    if (number != -1)
        CErrorCenter::AddMessage(record, argument, number);
    else
        CErrorCenter::AddMessage(record, argument);
}

bool CLadderDoc::VerifyAndReport(const std::string& line, structCheckResult& result, const std::string& file)
{
    const EnumLineCheck check = VerifyLine(line, result);
    if (check == LINE_REFUSED) ReportCheckFailure(result, file);
    return check == LINE_OK;
}

bool CLadderDoc::EnterLine(const std::string& line, bool modify, int oldKind)
{
    if (line.find_first_not_of(" \t") == std::string::npos) {
        ShowMessage(k_nMsgEnterLine);
        return false;
    }
    structCheckResult result;
    switch (VerifyLine(line, result)) {
    case LINE_NO_VERIFIER: ShowMessage(k_nMsgNoVerifier); return false;
    case LINE_REFUSED: ReportCheckFailure(result, GetPathName()); return false;
    case LINE_OK: break;
    }
    if (modify) return CheckModifyKinds(result, oldKind) && ModifyElement(result);
    if (result.nElemType == LD_VLINE) return InsertVLine(nullptr, false);
    return InsertElement(result, nullptr, false, false);
}

bool CLadderDoc::EnterBuiltLine(const std::string& line, bool modify)
{
    structCheckResult result;
    switch (VerifyLine(line, result)) {
    case LINE_NO_VERIFIER: ShowMessage(k_nMsgBadInstruction); return false;
    case LINE_REFUSED: ReportCheckFailure(result, GetPathName()); return false;
    case LINE_OK: break;
    }
    return modify ? ModifyElement(result) : InsertElement(result, nullptr, false, false);
}

IHWLexer* CLadderDoc::HardwareReader()
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    return dc ? dc->GetHardwareLexer() : nullptr;
}

IInstLexer* CLadderDoc::InstructionReader()
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    return dc ? dc->GetInstructionLexer() : nullptr;
}
