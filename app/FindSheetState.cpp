/*
 * Moves search texts and options between the page records, the shared values that the views read,
 * and the settings store. Press checks a page's record and either refuses with a message or calls
 * SendRequest, which updates the shared values and the store before calling the owner. The owner
 * can therefore read the new values during its call. Both the store and the owner may be absent.
 */
#include "FindSheetState.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

// Fills the shared values; the page records take the texts at their next OnPageActivated. With a
// null store nothing is loaded, and SendRequest later writes nothing.
void CFindSheetState::InitFromSettings(CSimpleDatas* store)
{
    m_pStore = store;
    if (!store) return;
    std::string text;
    if (store->Get("FindWhat", text)) m_strFind = text;
    if (store->Get("ReplaceWith", text)) m_strReplace = text;
    int flag = 0;
    if (store->Get("bMatchCase", flag)) m_bMatchCase = flag;
    if (store->Get("bWholeWord", flag)) m_bWholeWord = flag;
}

void CFindSheetState::OnPageActivated(int page)
{
    if (page == FIND_PAGE_FIND) {
        m_findPage.strFind = m_strFind;
    } else if (page == FIND_PAGE_REPLACE) {
        m_replacePage.strFind = m_strFind;
        m_replacePage.strReplace = m_strReplace;
    }
}

// The replace text stays behind: m_strReplace changes on loading the settings and when the replace
// page sends a request.
void CFindSheetState::OnPageLeft(int page)
{
    if (page == FIND_PAGE_FIND) SetFindString(m_findPage.strFind);
    else if (page == FIND_PAGE_REPLACE) SetFindString(m_replacePage.strFind);
}

long CFindSheetState::SendRequest(int page, int kind)
{
    if (page == FIND_PAGE_FIND || page == FIND_PAGE_REPLACE) {
        const structFindPageValues& v = page == FIND_PAGE_FIND ? m_findPage : m_replacePage;
        m_strFind = v.strFind;
        if (page == FIND_PAGE_REPLACE) m_strReplace = v.strReplace;
        m_bMatchCase = v.bMatchCase;
        m_bWholeWord = v.bWholeWord;
        m_bDown = v.bDown;
        if (m_pStore) {
            m_pStore->Set("FindWhat", m_strFind);
            m_pStore->Set("bMatchCase", m_bMatchCase);
            m_pStore->Set("bWholeWord", m_bWholeWord);
            // Find next on the replace page updates m_strReplace but leaves the stored
            // "ReplaceWith" alone.
            if (page == FIND_PAGE_REPLACE && (kind == FIND_REPLACE || kind == FIND_REPLACE_ALL))
                m_pStore->Set("ReplaceWith", m_strReplace);
        }
    } else if (page == FIND_PAGE_GOTO) {
        m_strFind = m_strLine;
    }
    return m_fnOwner ? m_fnOwner(kind) : 0;
}

structFindButtonOutcome CFindSheetState::Press(int page, int button)
{
    structFindButtonOutcome out;
    // Overwrites any focus set earlier, so a refused press leads to the field that needs
    // correcting.
    const auto refuse = [&out](int message, int focus) {
        out.nMessageId = message;
        out.nFocus = focus;
        platform::g_fPrompter().Message(g_fLoadString(static_cast<unsigned>(message)), platform::EnumPromptIcon::Warning);
        return out;
    };
    const auto send = [&](int kind) {
        out.bSent = true;
        out.nKind = kind;
        out.nResult = SendRequest(page, kind);
        return out;
    };
    if (button == FIND_BTN_CANCEL) {
        out.bClose = true;
        return out;
    }
    if (page == FIND_PAGE_GOTO) {
        if (button != FIND_BTN_FIND_NEXT) return out;
        out.nFocus = FIND_FOCUS_BUTTON;
        if (m_strLine.empty()) return refuse(62269, FIND_FOCUS_LINE_EDIT);
        return send(FIND_GOTO);
    }
    if (page == FIND_PAGE_FIND) {
        if (button != FIND_BTN_FIND_NEXT) return out;
        out.nFocus = FIND_FOCUS_BUTTON;
        if (m_findPage.strFind.empty()) return refuse(62266, FIND_FOCUS_FIND_EDIT);
        send(FIND_NEXT);
        // Cleared after the owner has returned, so during the call it still sees the earlier
        // value.
        m_bNeedFindFirst = 0;
        return out;
    }
    if (page != FIND_PAGE_REPLACE) return out;
    const structFindPageValues& v = m_replacePage;
    if (button == FIND_BTN_FIND_NEXT) {
        if (v.strFind.empty()) return refuse(62266, FIND_FOCUS_FIND_EDIT);
        send(FIND_NEXT);
        m_bNeedFindFirst = 0;
        return out;
    }
    if (button != FIND_BTN_REPLACE && button != FIND_BTN_REPLACE_ALL) return out;
    // A read-only document takes no replacement, whatever reaches the button.
    if (!m_bReplaceAllowed) return out;
    if (button == FIND_BTN_REPLACE) out.nFocus = FIND_FOCUS_BUTTON;
    if (v.strFind.empty()) return refuse(62266, FIND_FOCUS_FIND_EDIT);
    if (v.strReplace.empty()) return refuse(62267, FIND_FOCUS_REPLACE_EDIT);
    // Compares exactly, so "abc" to "ABC" passes even with match case off.
    if (v.strFind == v.strReplace) return refuse(63138, FIND_FOCUS_REPLACE_EDIT);
    if (button == FIND_BTN_REPLACE_ALL) return send(FIND_REPLACE_ALL);
    send(FIND_REPLACE);
    m_bNeedFindFirst = 0;
    return out;
}

// With a 1920 wide screen and a 400 wide sheet, a stored x of 1915 reaches the limit of 1910 and
// becomes 1520, while 1900 is kept. Negative values are kept as stored. On false, x and y are left
// untouched.
bool CFindSheetState::PlaceWindow(long storedX, long storedY, int width, int height, int screenWidth, int screenHeight,
                                  int& x, int& y)
{
    if (storedX == k_nNoPosition || storedY == k_nNoPosition) return false;
    x = static_cast<int>(storedX);
    y = static_cast<int>(storedY);
    if (storedX >= screenWidth - 10) x = screenWidth - width;
    if (storedY >= screenHeight - 10) y = screenHeight - height;
    return true;
}
