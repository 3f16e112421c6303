#pragma once
// The located messages of checks that run without a converter object (model,
// SFC and layout checks). Each fills one record, hands it to the error centre
// (which formats the code's text with the argument and the number) and gives
// back a copy of the record as it was handed over. None counts anything: the
// caller keeps its own error count.
//
// number -1: the message takes no number; otherwise its "%d" is filled with it.
// Texts given as null are left empty.

#include "model/ErrorCenter.h"
#include "model/LDData.h"

#include <string>

// A new record as every conversion message starts: empty texts, type 1,
// page 1, no position (kind 5), every position 0.
structErrorMessage g_fNewConvertMessage();
// Hands a copy of the record to the error centre with the argument that fills
// its "%s" and, unless -1, the number that fills its "%d".
void g_fAddConvertMessage(const structErrorMessage& record, const std::string& argument, int number);

// At an SFC element: position kind 2, the text as extra text and argument.
structErrorMessage g_fReportSFCError(const std::string& code, int page, const std::string& file,
                                     const structCoordinate& sfcPos, const char* text, int number);

// At a ladder cell; kind 2 when the ladder lies inside an SFC element (then
// position kind 1, the SFC position and, when given, the SFC element's text
// as element text), otherwise position kind 0. argText, when given, fills
// the message's "%s" in place of the element text.
structErrorMessage g_fReportLadderError(const std::string& code, int page, const std::string& file,
                                        const structCoordinate& ladderPos, const char* elemText, int kind,
                                        const structCoordinate* sfcPos, const char* sfcText, const char* argText,
                                        int number);

// At an IL line (position kind 3).
structErrorMessage g_fReportILError(const std::string& code, int page, const std::string& file, int line,
                                    const char* text, int number);
