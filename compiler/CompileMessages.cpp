#include "compiler/CompileMessages.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

#include <memory>

void g_fReportCompileError(const std::string& file, int sfcRow, int sfcCol, int ladderRow, int ladderCol,
                           int posKind, const std::string& code, const std::string& argument, int page,
                           int number)
{
    auto record = std::make_unique<structErrorMessage>();
    record->nKind = 1;
    record->nThird = 1;
    record->strFile = file;
    record->strCode = code;
    record->strArgument = argument;
    record->nSFCRow = sfcRow;
    record->nSFCCol = sfcCol;
    record->nLDRow = ladderRow;
    record->nLDCol = ladderCol;
    record->nILLine = ladderRow - 1;
    record->nPosKind = posKind;
    record->nDisplayPage = page;
    if (number == -1)
        CErrorCenter::AddMessage(record.release(), argument);
    else
        CErrorCenter::AddMessage(record.release(), argument, number);
}

void g_fReportCompileInfo(const std::string& line, int page)
{
    auto record = std::make_unique<structErrorMessage>();
    record->nKind = 1;
    record->nThird = 1;
    record->nPosKind = 5;
    record->nDisplayPage = page;
    record->strMessage = line;
    CErrorCenter::AddMessage(record.release());
}

std::string g_fFormatCompileText(std::string text, std::initializer_list<std::string> values)
{
    return g_fFillText(std::move(text), values);
}
