#include "CommResultReporter.h"

#include "comm/CommTypes.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"

std::string g_fDialogCommResultCode(int result)
{
    switch (result) {
    case 1: return msgcode::CommDone;
    case 3: return msgcode::CommTimedOut;
    case 4: return msgcode::PortCannotOpen;
    case 6: return msgcode::FilesDiffer;
    case comm_result::kCancelled: return msgcode::OperationCancelled;
    default: return msgcode::CommFailed;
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
