#include "editors/lcd/LCDDoc.h"

#include "docview/EditorHost.h"
#include "platform/Prompter.h"

CLCDDoc::CLCDDoc()
{
    m_editor.m_fnTitleChanged = [this] { UpdateTitle(); };
    m_editor.m_fnWarn = [](const std::string& text) {
        if (IEditorHost* host = g_fEditorHost())
            host->Prompter().Warn(text);
        else
            platform::g_fPrompter().Warn(text);
    };
}

bool CLCDDoc::IsModified() const { return CMDIDocBase::IsModified() || m_history.IsAwayFromSaved(); }

bool CLCDDoc::LoadFile(const std::string& path)
{
    // Screens are read as they are (no decryption as programs have).
    if (!m_screen.OpenFile(path))
        return false;
    m_screen.CalCtrlNum();
    return true;
}

bool CLCDDoc::OnSaveDocument(const std::string& path)
{
    if (!m_screen.SaveFile(path))
        return false;
    m_history.MarkSaved();
    SetModifiedFlag(false);
    return true;
}

void CLCDDoc::DeleteContents() { m_screen.Clear(); }
