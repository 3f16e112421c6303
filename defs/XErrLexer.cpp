#include "XErrLexer.h"

namespace {

// A message code: one letter and digits ("E0001"); nothing else is looked up.
bool IsMessageCode(const char* code)
{
    if (!code || !((code[0] >= 'A' && code[0] <= 'Z') || (code[0] >= 'a' && code[0] <= 'z')))
        return false;
    if (!code[1])
        return false;
    for (const char* p = code + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return true;
}

} // namespace

CLexerEx::XmlNode CXErrLexer::Root()
{
    return SelectSingleNode(nullptr, "//ERROR");
}

int CXErrLexer::GetMessageString(const char* code, std::string& text, unsigned id)
{
    XmlNode root = Root();
    if (!root)
        return 0;
    if (!IsMessageCode(code))
        return 1;
    return GetTextById(root, code, "Message", static_cast<int>(id), text);
}

int CXErrLexer::NumberOf(const char* code, const char* child, unsigned id, unsigned& out)
{
    XmlNode root = Root();
    if (!root)
        return 0;
    if (!IsMessageCode(code))
        return 1;
    return GetNumberById(root, code, child, static_cast<int>(id), out);
}

int CXErrLexer::GetMsgType(const char* code, unsigned& type, unsigned id)
{
    return NumberOf(code, "MsgType", id, type);
}

int CXErrLexer::GetDisplayPage(const char* code, unsigned& page, unsigned id)
{
    return NumberOf(code, "DisplayPage", id, page);
}

int CXErrLexer::GetMsgLevel(const char* code, unsigned& level, unsigned id)
{
    return NumberOf(code, "MsgLevel", id, level);
}

void CXErrLexer::ReleaseLexer()
{
    Close();
    delete this;
}
