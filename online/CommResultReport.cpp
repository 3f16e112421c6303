#include "CommResultReport.h"

#include "comm/CommTypes.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"

std::string g_fCommResultCode(int result)
{
    switch (result) {
    case 1: return msgcode::CommDone;
    case 3: return msgcode::CommTimedOut;
    case 4: return msgcode::PortCannotOpen;
    case 6: return msgcode::FilesDiffer;
    case 8: return msgcode::SimConnected;
    case 9: return msgcode::SimConnectFailed;
    case 10: return msgcode::SimDisconnected;
    case 11: return msgcode::GprsConnected;
    case 12: return msgcode::GprsDisconnected;
    case comm_report::kSimLeft: return msgcode::SimLeft;
    case comm_report::kNoAnswer: return msgcode::PlcNoAnswer;
    case comm_report::kAnswersAgain: return msgcode::PlcAnswersAgain;
    case comm_report::kSimPortTaken: return msgcode::SimPortTaken;
    case comm_result::kCancelled: return msgcode::OperationCancelled;
    default: return msgcode::CommFailed;
    }
}

bool g_fCommResultArguments(int variant, const std::string& operation, const std::string& firstList,
                            const std::string& secondList, std::vector<std::string>& arguments)
{
    switch (variant) {
    case 0: arguments = {operation, operation}; return true;
    case 1: arguments = {operation, operation, firstList}; return true;
    case 2: arguments = {operation, operation, firstList, operation, secondList}; return true;
    default: return false;
    }
}

std::string g_fCommResultText(int result, const std::string& operation)
{
    structErrorMessage record;
    record.strCode = g_fCommResultCode(result);
    std::vector<std::string> arguments;
    g_fCommResultArguments(0, operation, "", "", arguments);
    if (!CErrorCenter::GetMessage(record)) return record.strCode + " " + operation;
    return CErrorCenter::FormatMessageText(record.strMessage, arguments);
}

void g_fReportCommResult(int result, const std::string& operation, const std::string& firstList,
                         const std::string& secondList, int variant)
{
    std::vector<std::string> arguments;
    if (!g_fCommResultArguments(variant, operation, firstList, secondList, arguments)) return;
    auto* record = new structErrorMessage;
    record->strCode = g_fCommResultCode(result);
    record->nKind = 1;
    record->nDisplayPage = ERROR_PAGE_COMM;
    record->nThird = 1;
    record->nPosKind = ERROR_POS_NONE;
    record->nReserved1 = 0;
    record->nReserved2 = variant; // the catalogue entry's id
    CErrorCenter::AddMessage(record, arguments);
}
