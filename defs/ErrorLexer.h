#pragma once
// IErrorLexer: the message catalogue (root ERROR). Each entry is named by its
// message code ("W2001", "E0001") and carries an id attribute, the variant
// (0 for the first wording), and the children Message (a printf-style text),
// MsgType (1 error, 2 warning), DisplayPage (1 communication, 2 compile,
// 3 conversion) and MsgLevel.
//
// A query returns 1 when the lookup ran and 0 when the catalogue has no ERROR
// root or an entry of that code lacks its id. A code or variant the catalogue
// lacks leaves the output as it was and still returns 1: callers preset it.
// Made by ILexerCreater::CreateErrorLexer; ended with ReleaseLexer.

#include <string>

class IErrorLexer {
public:
    IErrorLexer() = default;
    IErrorLexer(const IErrorLexer&) = default;
    IErrorLexer& operator=(const IErrorLexer&) = default;

    virtual int GetMessageString(const char* code, std::string& text, unsigned id) = 0;
    virtual int GetMsgType(const char* code, unsigned& type, unsigned id) = 0;
    virtual int GetDisplayPage(const char* code, unsigned& page, unsigned id) = 0;
    virtual int GetMsgLevel(const char* code, unsigned& level, unsigned id) = 0;
    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;

protected:
    virtual ~IErrorLexer() = default;
};
