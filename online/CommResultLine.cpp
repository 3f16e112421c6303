#include "online/CommResultLine.h"

#include "comm/CommTypes.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"

void g_fAddReadResultLine(int result, const std::string& operation)
{
    auto* record = new structErrorMessage;
    record->strCode = result == 1                           ? msgcode::CommDone
                      : result == 4                         ? msgcode::PortCannotOpen
                      : result == 3                         ? msgcode::CommTimedOut
                      : result == comm_result::kCancelled   ? msgcode::OperationCancelled
                                                            : msgcode::CommFailed;
    record->nDisplayPage = ERROR_PAGE_COMM;
    record->nKind = result == 1 ? 2 : 1;
    CErrorCenter::AddMessage(record, operation);
}
