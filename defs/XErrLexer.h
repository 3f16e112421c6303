#pragma once
// CXErrLexer: the reader of the message catalogue.

#include "ErrorLexer.h"
#include "LexerEx.h"

class CXErrLexer : public CLexerEx, public IErrorLexer {
public:
    CXErrLexer() = default;

    int GetMessageString(const char* code, std::string& text, unsigned id) override;
    int GetMsgType(const char* code, unsigned& type, unsigned id) override;
    int GetDisplayPage(const char* code, unsigned& page, unsigned id) override;
    int GetMsgLevel(const char* code, unsigned& level, unsigned id) override;
    void ReleaseLexer() override;

private:
    ~CXErrLexer() override = default;

    // The ERROR root, or null.
    XmlNode Root();
    int NumberOf(const char* code, const char* child, unsigned id, unsigned& out);
};
