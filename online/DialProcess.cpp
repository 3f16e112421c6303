/*
 * Keeps the dial-up window's state and reports each change through fnChanged, so the view can
 * redraw from View(). Clicks come back through OnOK and OnCancel, which test that state before
 * they run the bound callbacks.
 */
#include "online/DialProcess.h"

#include "model/StringTable.h"

namespace {
constexpr unsigned k_nRedialText = 62924; // "重拨"
constexpr unsigned k_nCloseText = 63217;  // "关闭"
constexpr unsigned k_nCancelText = 63218; // "取消"
} // namespace

void CDialProcess::changed()
{
    if (fnChanged) fnChanged();
}

void CDialProcess::SetTitle(const std::string& text)
{
    m_view.strTitle = text;
    changed();
}

void CDialProcess::SetLine1(const std::string& text)
{
    m_view.strLine1 = text;
    changed();
}

void CDialProcess::SetLine2(const std::string& text)
{
    m_view.strLine2 = text;
    changed();
}

void CDialProcess::SetOKText(const std::string& text)
{
    m_view.strOKText = text;
    changed();
}

void CDialProcess::SetButtons(bool show, bool enable)
{
    m_view.bButtonsShown = show;
    m_view.bOKEnabled = enable;
    m_view.strCancelText = g_fLoadString(enable ? k_nCancelText : k_nCloseText);
    changed();
}

// The caption is compared because the button redials only under "重拨"; under "确定" the click is
// ignored and false is returned. A permitted click returns true even when fnRedial is unbound.
bool CDialProcess::OnOK()
{
    if (!m_view.bButtonsShown || !m_view.bOKEnabled || m_view.strOKText != g_fLoadString(k_nRedialText))
        return false;
    if (fnRedial) fnRedial();
    return true;
}

bool CDialProcess::OnCancel()
{
    if (!m_view.bButtonsShown) return false;
    if (fnClose) fnClose();
    return true;
}
