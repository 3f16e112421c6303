// The main frame's help: the help window over the "Help" folder beside the
// program, opened on a keyword (F1 on an instruction, a message code), on a
// context's topic (F1 where no keyword applies) or on its contents (33052).
// The help is written in Chinese: in the English UI every help request does
// nothing, and the Help menu's topics say where help is to be had.

#include "MainFrame.h"

#include "docview/ChildFrame.h"
#include "help/HelpContexts.h"
#include "help/viewer/HelpViewer.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

#include <QKeyEvent>

namespace {

constexpr unsigned k_nHelpOnlyInChinese = 64453;

} // namespace

CHelpViewer* CMainFrame::helpViewer()
{
    if (!m_pHelpViewer) {
        // A window of its own beside the frame (the frame deletes it), so that
        // it stays usable while a dialog of the frame is open, and does not
        // keep the program running once the frame is closed.
        m_pHelpViewer = new CHelpViewer(nullptr);
        m_pHelpViewer->setAttribute(Qt::WA_QuitOnClose, false);
        // It opens where the user left it in the last run.
        m_pHelpViewer->SetPlaceStore(&platform::CRegistry::CurrentUser());
    }
    // A help folder that could not be read is tried again (it may have been written since).
    if (!m_pHelpViewer->IsOpen()) m_pHelpViewer->Open(platform::g_fDirectoryOf(m_strHelpPath));
    return m_pHelpViewer;
}

void CMainFrame::ShowHelpKeyword(const std::string& keyword)
{
    if (g_fIsEnglishUI() || keyword.empty()) return;
    helpViewer()->ShowKeyword(keyword);
}

void CMainFrame::ShowHelpContext(unsigned context)
{
    if (g_fIsEnglishUI()) return;
    if (context == 0) {
        CChildFrame* child = ActiveChild();
        context = child ? help::g_fResourceContext(child->MenuResourceId()) : help::k_nMainFrameContext;
    }
    helpViewer()->ShowContext(context);
}

void CMainFrame::OnHelpTopics()
{
    if (g_fIsEnglishUI()) {
        // The language library may not carry this text yet.
        std::string text = g_fLoadString(k_nHelpOnlyInChinese);
        if (text.empty())
            text = "Help is available in the Chinese user interface: choose Chinese as the interface language in "
                   "Tools > System Options and start the program again.";
        platform::g_fPrompter().Inform(text);
        return;
    }
    helpViewer()->ShowContents();
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpContext(0);
        return event->accept();
    }
    QMainWindow::keyPressEvent(event);
}
