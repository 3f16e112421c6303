#include "compiler/ConvertMessages.h"

structErrorMessage g_fNewConvertMessage()
{
    structErrorMessage m;
    m.nKind = 1;
    m.nDisplayPage = ERROR_PAGE_COMM;
    m.nThird = 1;
    m.nPosKind = ERROR_POS_NONE;
    return m;
}

namespace {
// A new record of the code on the page, for the file.
structErrorMessage NewMessage(const std::string& code, int page, const std::string& file)
{
    structErrorMessage m = g_fNewConvertMessage();
    m.nDisplayPage = page;
    m.strCode = code;
    m.strFile = file;
    return m;
}
} // namespace

void g_fAddConvertMessage(const structErrorMessage& record, const std::string& argument, int number)
{
    auto* added = new structErrorMessage(record);
    if (number == -1)
        CErrorCenter::AddMessage(added, argument);
    else
        CErrorCenter::AddMessage(added, argument, number);
}

structErrorMessage g_fReportSFCError(const std::string& code, int page, const std::string& file,
                                     const structCoordinate& sfcPos, const char* text, int number)
{
    structErrorMessage m = NewMessage(code, page, file);
    m.nSFCRow = sfcPos.nRow;
    m.nSFCCol = sfcPos.nCol;
    m.nLDRow = m.nLDCol = m.nILLine = -1;
    m.strExtra = text ? text : "";
    m.nPosKind = ERROR_POS_SFC;
    g_fAddConvertMessage(m, m.strExtra, number);
    return m;
}

structErrorMessage g_fReportLadderError(const std::string& code, int page, const std::string& file,
                                        const structCoordinate& ladderPos, const char* elemText, int kind,
                                        const structCoordinate* sfcPos, const char* sfcText, const char* argText,
                                        int number)
{
    structErrorMessage m = NewMessage(code, page, file);
    m.nLDRow = ladderPos.nRow;
    m.nLDCol = ladderPos.nCol;
    m.nILLine = -1;
    m.nSFCRow = sfcPos ? sfcPos->nRow : -1;
    m.nSFCCol = sfcPos ? sfcPos->nCol : -1;
    std::string argument;
    if (elemText) m.strArgument = argument = elemText;
    if (kind == 2) {
        m.nPosKind = ERROR_POS_LD_IN_SFC;
        if (sfcText) m.strArgument = sfcText;
    } else {
        m.nPosKind = ERROR_POS_LD;
    }
    if (argText) argument = argText;
    g_fAddConvertMessage(m, argument, number);
    return m;
}

structErrorMessage g_fReportILError(const std::string& code, int page, const std::string& file, int line,
                                    const char* text, int number)
{
    structErrorMessage m = NewMessage(code, page, file);
    m.nILLine = line;
    m.nSFCRow = m.nSFCCol = m.nLDRow = m.nLDCol = -1;
    m.nPosKind = ERROR_POS_IL;
    if (text) m.strArgument = text;
    g_fAddConvertMessage(m, m.strArgument, number);
    return m;
}
