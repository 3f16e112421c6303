#pragma once
// CFindSheetState: what the find, replace and go-to sheet knows, without its
// widgets. The sheet's values are what the views read back with a request;
// each page keeps its own values (texts, options, direction) for as long as
// the sheet object lives. The buttons are checked here, the settings are
// written here, and the request is handed to the owner here.

#include "docview/FindRequest.h"

#include <functional>
#include <string>

class CSimpleDatas;


// The sheet's pages.
enum EnumFindSheetPage { FIND_PAGE_FIND = 0, FIND_PAGE_REPLACE = 1, FIND_PAGE_GOTO = 2 };

// The buttons of the pages.
enum EnumFindSheetButton {
    FIND_BTN_FIND_NEXT = 1130, // "查找下一个" (find and replace pages), "定位" (go-to page)
    FIND_BTN_REPLACE = 1059,
    FIND_BTN_REPLACE_ALL = 1058,
    FIND_BTN_CANCEL = 1304,
};

// Where the focus goes after a refused button.
enum EnumFindSheetFocus { FIND_FOCUS_NONE, FIND_FOCUS_BUTTON, FIND_FOCUS_FIND_EDIT, FIND_FOCUS_REPLACE_EDIT, FIND_FOCUS_LINE_EDIT };

// The values one find or replace page holds.
struct structFindPageValues {
    std::string strFind;
    std::string strReplace; // replace page only
    int bMatchCase = 0;
    int bDown = 1;
    int bWholeWord = 1;
};

// What a button press did.
struct structFindButtonOutcome {
    int nMessageId = 0;                  // the message shown (0: none)
    int nFocus = FIND_FOCUS_NONE;        // where the focus goes afterwards
    bool bSent = false;                  // a request went to the owner
    int nKind = -1;                      // its kind
    long nResult = 0;                    // the owner's answer
    bool bClose = false;                 // the sheet window is to be closed
};

class CFindSheetState {
public:
    // The most a find or replace text may hold, in GBK bytes, and a line number, in digits.
    static constexpr int k_nMaxTextBytes = 32;
    static constexpr int k_nMaxLineDigits = 6;
    // The stored position that means "none".
    static constexpr long k_nNoPosition = 65535;

    // Loads "FindWhat", "ReplaceWith", "bMatchCase" and "bWholeWord" (each only when stored).
    void InitFromSettings(CSimpleDatas* store);
    void SetStore(CSimpleDatas* store) { m_pStore = store; }

    // ---- the sheet's values, as the views read them ----
    const std::string& FindString() const { return m_strFind; }
    const std::string& ReplaceString() const { return m_strReplace; }
    int MatchCase() const { return m_bMatchCase; }
    int MatchWholeWord() const { return m_bWholeWord; }
    int SearchDown() const { return m_bDown ? 1 : 0; }
    int NeedFindFirst() const { return m_bNeedFindFirst; }
    void SetNeedFindFirst(int flag) { m_bNeedFindFirst = flag; }
    void SetFindString(const std::string& text) { m_strFind = text; }
    int ReplaceAllowed() const { return m_bReplaceAllowed; }
    void SetReplaceAllowed(int allowed) { m_bReplaceAllowed = allowed; }

    // ---- the pages' own values ----
    structFindPageValues& FindPage() { return m_findPage; }
    structFindPageValues& ReplacePage() { return m_replacePage; }
    std::string& GotoLine() { return m_strLine; }

    // A page becomes active: the find and replace pages take the sheet's texts.
    void OnPageActivated(int page);
    // A page is left: the find and replace pages hand their find text to the sheet.
    void OnPageLeft(int page);
    // The sheet window was set up or hidden: the next replace only finds.
    void OnWindowInitialised() { m_bNeedFindFirst = 1; }
    void OnWindowHidden() { m_bNeedFindFirst = 1; }

    // A button of a page, with the page's values already taken from its controls.
    structFindButtonOutcome Press(int page, int button);
    // Copies the page's values into the sheet, stores the settings the page
    // owns and sends the request to the owner; the owner's answer.
    long SendRequest(int page, int kind);
    void SetOwner(std::function<long(int kind)> owner) { m_fnOwner = std::move(owner); }

    // Where a stored position puts a sheet of the given size on a screen of
    // the given size; false when nothing is stored (either value 65535).
    static bool PlaceWindow(long storedX, long storedY, int width, int height, int screenWidth, int screenHeight,
                            int& x, int& y);

private:
    CSimpleDatas* m_pStore = nullptr;
    std::string m_strReplace, m_strFind;
    int m_bMatchCase = 0, m_bWholeWord = 0, m_bDown = 1;
    int m_bReplaceAllowed = 1;
    int m_bNeedFindFirst = 1;
    structFindPageValues m_findPage, m_replacePage;
    std::string m_strLine;
    std::function<long(int)> m_fnOwner;
};
