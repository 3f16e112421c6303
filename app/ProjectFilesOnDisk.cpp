// CTarvikApp: the project's files against what other programs do to them.
// A project another IDE has open is opened read-only, after saying who has
// it; a save looks at every file it would write before it writes any, and
// asks about each one another program changed since this IDE read it.

#include "TarvikApp.h"

#include "DocumentHost.h"

#include "docview/MDIDocBase.h"
#include "model/DCenter.h"
#include "model/StringTable.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <algorithm>

namespace {

enum : unsigned {
    k_idHolderQuestion = 64601,
    k_idUnknownHolderQuestion = 64602,
    k_idChangedFiles = 64607,
    k_idChangedProjectFile = 64608,
    k_idNotReadAgain = 64618,
};

bool isLcdModel(const std::string& model)
{
    return platform::g_fEqualsNoCase(model, "QXNR-4410KG");
}

} // namespace

bool CTarvikApp::IsProjectReadOnly() const
{
    return m_pProjCenter && m_pProjCenter->IsReadOnly();
}

bool CTarvikApp::acceptHeldProject(CProjCenter& incoming, const std::string& path)
{
    if (incoming.GetLockState() != EnumProjectLock::HeldElsewhere) return true;
    const structProjectHolder& holder = incoming.GetLockHolder();
    const bool known = holder.nProcess > 0 || !holder.strUser.empty() || !holder.strHost.empty();
    const std::string question =
        known ? g_fLoadFilledString(k_idHolderQuestion, {path, holder.strUser, holder.strHost,
                                                         std::to_string(holder.nProcess), holder.strSince})
              : g_fLoadFilledString(k_idUnknownHolderQuestion, {path});
    if (!platform::g_fPrompter().AskYesNo(question)) return false;
    incoming.SetReadOnly(true);
    return true;
}

void CTarvikApp::followChangedCrossRef()
{
    const std::string table = GetFileNameByType(k_nFileCrossRef);
    if (!table.empty() && platform::g_fHeldFileState(table) == platform::EnumHeldFileState::Changed)
        RebuildCrossRefFromFiles();
}

bool CTarvikApp::confirmChangedFiles()
{
    if (!m_pProjCenter || !m_pDCenter) return true;
    // What this save writes: the modified documents, the data centre's tables, the project file.
    const std::vector<CMDIDocBase*> open = m_pDocHost ? m_pDocHost->OpenDocuments() : std::vector<CMDIDocBase*>{};
    std::vector<std::string> targets;
    for (CMDIDocBase* document : open)
        if (document->IsModified() && !document->GetPathName().empty()) targets.push_back(document->GetPathName());
    for (int type : {k_nFileSysBlock, k_nFileGVT, k_nFileInverter}) targets.push_back(GetFileNameByType(type));
    std::string model;
    if (GetPLCType(model) && isLcdModel(model)) targets.push_back(GetFileNameByType(k_nFileLcdConfig));
    const std::string projectFile = GetProjectFilePath();
    targets.push_back(projectFile);

    std::vector<std::string> changed;
    for (const std::string& path : targets)
        if (!path.empty() && std::find(changed.begin(), changed.end(), path) == changed.end()
            && platform::g_fHeldFileState(path) == platform::EnumHeldFileState::Changed)
            changed.push_back(path);
    if (changed.empty()) return true;

    // Named as they stand in the project folder.
    const std::string folder = m_pProjCenter->GetProjectFolder() + "/";
    std::string list;
    for (const std::string& path : changed)
        list += "\n" + (path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path);
    const bool projectFileChanged = std::find(changed.begin(), changed.end(), projectFile) != changed.end();
    std::string question = g_fLoadFilledString(k_idChangedFiles, {list.substr(1)});
    if (projectFileChanged) question += "\n" + g_fLoadString(k_idChangedProjectFile);
    const auto answer = platform::g_fPrompter().Message(question, platform::EnumPromptIcon::Question,
                                                        platform::EnumPromptButtons::YesNoCancel,
                                                        platform::EnumPromptAnswer::Cancel);
    if (answer == platform::EnumPromptAnswer::Cancel) return false;

    if (answer == platform::EnumPromptAnswer::Yes) {
        // This IDE's versions are written over the others.
        for (const std::string& path : changed) platform::g_fHoldFile(path);
        if (projectFileChanged) m_pProjCenter->SetModified(true);
        return true;
    }

    // The other program's versions stay and are read again.
    if (projectFileChanged) {
        // Another program's file list: the project is opened again as it is on disk.
        CloseProject(true, true);
        OpenProject(projectFile);
        return false;
    }
    for (const std::string& path : changed) {
        bool read = false, shown = false;
        for (CMDIDocBase* document : open)
            if (document->GetPathName() == path) {
                shown = true;
                read = document->ReloadFromFile() || read;
            }
        if (!shown) read = m_pDCenter->ReloadFile(path) != 0;
        if (!read) {
            platform::g_fPrompter().Message(g_fLoadFilledString(k_idNotReadAgain, {path}),
                                            platform::EnumPromptIcon::Error);
            return false;
        }
    }
    return true;
}
