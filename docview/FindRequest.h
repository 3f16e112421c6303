#pragma once
// The request the find, replace and go-to sheet sends to the active view
// (the sheet's WM_USER+200): its kind and the texts and options it carries.
// A view that can find implements IFindRequestTarget; the frame hands it the
// request only while the sheet's window exists.

#include <string>

enum EnumFindRequest { FIND_NEXT = 0, FIND_REPLACE = 1, FIND_GOTO = 2, FIND_REPLACE_ALL = 3 };
constexpr unsigned k_nMsgFindReplace = 0x0400 + 200;

// The parameters of one request. For FIND_GOTO strFind holds the line number text.
struct structFindParams {
    std::string strFind;
    std::string strReplace;
    bool bDown = true;
    bool bMatchCase = false;
    bool bWholeWord = false;
    // No match has been selected since the sheet opened (a replace takes the one at the caret first).
    bool bNeedFindFirst = false;
};

class IFindRequestTarget {
public:
    virtual ~IFindRequestTarget() = default;
    // Runs the request; its answer (found, replaced count, line reached; 0 for nothing).
    virtual long OnFindReplaceRequest(int kind, const structFindParams* request) = 0;
};
