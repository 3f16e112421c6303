/*
 * Maps a communication result to a message code and either returns the finished text or adds it as
 * a line on the communication page. Both paths share the code lookup and the argument builder,
 * whose variant decides how many texts the wording receives.
 */
#include "CommResultReport.h"

#include "comm/CommTypes.h"
#include "model/ErrorCenter.h"

std::string g_fCommResultCode(int result)
{
    switch (result) {
    case 1: return "W2001";
    case 3: return "W2003";
    case 4: return "W2004";
    case 6: return "W2006";
    case 8: return "W2007";
    case 9: return "W2008";
    case 10: return "W2009";
    case 11: return "W2011";
    case 12: return "W2012";
    case comm_report::kSimLeft: return "W2013";
    case comm_report::kNoAnswer: return "W2014";
    case comm_report::kAnswersAgain: return "W2015";
    case comm_report::kSimPortTaken: return "W2016";
    case comm_result::kCancelled: return "W2017";
    default: return "W2002";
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
    // Variant 0 is one of the accepted ones, so the return value needs no check here.
    g_fCommResultArguments(0, operation, "", "", arguments);
    // A failed lookup still gives readable text: result 3 becomes "W2003", a space and the
    // operation.
    if (!CErrorCenter::GetMessage(record)) return record.strCode + " " + operation;
    return CErrorCenter::FormatMessageText(record.strMessage, arguments);
}

void g_fReportCommResult(int result, const std::string& operation, const std::string& firstList,
                         const std::string& secondList, int variant)
{
    std::vector<std::string> arguments;
    // The variant is checked before the record is allocated, so an unknown one returns with
    // nothing to free.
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
