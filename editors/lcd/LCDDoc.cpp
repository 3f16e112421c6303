#include "editors/lcd/LCDDoc.h"

#include "docview/EditorHost.h"
#include "model/FileProp.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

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
    // The project's screen number holds (the properties dialog may have
    // changed it while the screen was closed).
    if (IEditorHost* host = g_fEditorHost())
        if (CProjCenter* project = host->ProjectCenter())
            for (const structFileProp& entry : project->GetFileList())
                if (entry.FileType == k_nFileLcdScreen && entry.FileName == path && entry.POUID >= 1
                    && entry.POUID <= 255)
                    m_screen.m_byScreenID = static_cast<uint8_t>(entry.POUID);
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
