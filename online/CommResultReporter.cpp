/*
 * Reports a dialog's communication result as one error-centre line, passing the operation text
 * both in the record and as the call's argument.
 */
#include "CommResultReporter.h"

#include "comm/CommTypes.h"
#include "model/ErrorCenter.h"

std::string g_fDialogCommResultCode(int result)
{
    switch (result) {
    case 1: return "W2001";
    case 3: return "W2003";
    case 4: return "W2004";
    case 6: return "W2006";
    case comm_result::kCancelled: return "W2017";
    // Results such as 8 or 11, which have codes of their own in g_fCommResultCode, end up here.
    default: return "W2002";
    }
}

void g_fShowCommResult(int result, const std::string& operation, int third)
{
    auto* record = new structErrorMessage;
    record->strCode = g_fDialogCommResultCode(result);
    record->strArgument = operation;
    record->nDisplayPage = ERROR_PAGE_COMM;
    record->nPosKind = ERROR_POS_NONE;
    record->nThird = third;
    CErrorCenter::AddMessage(record, operation);
}
