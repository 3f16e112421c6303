/*
 * Turns a register-read result into a message record and passes it to CErrorCenter with the
 * operation text.
 */
#include "online/CommResultLine.h"

#include "comm/CommTypes.h"
#include "model/ErrorCenter.h"

void g_fAddReadResultLine(int result, const std::string& operation)
{
    auto* record = new structErrorMessage;
    record->strCode = result == 1                           ? "W2001"
                      : result == 4                         ? "W2004"
                      : result == 3                         ? "W2003"
                      : result == comm_result::kCancelled   ? "W2017"
                                                            : "W2002";
    record->nDisplayPage = ERROR_PAGE_COMM;
    // Only success gets kind 2; a result of 3, for example, gives "W2003" with kind 1.
    record->nKind = result == 1 ? 2 : 1;
    CErrorCenter::AddMessage(record, operation);
}
