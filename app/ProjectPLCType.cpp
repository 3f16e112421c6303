// CTarvikApp: the project properties of the open project and the change of
// its PLC model.

#include "TarvikApp.h"

#include "DocumentHost.h"
#include "ModelHardware.h"
#include "ProjProperty.h"

#include "model/DCenter.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

namespace {

// Deletes every file of the folder; false when one of them is still there.
// A folder that does not exist holds nothing to delete.
bool deleteFilesOf(const std::string& folder)
{
    if (folder.empty() || !platform::g_fPathIsDirectory(folder)) return true;
    bool all = true;
    for (const std::string& name : platform::g_fFindFiles(folder, "*"))
        if (!g_fSafeDelFile(platform::g_fJoinPath(folder, "/" + name))) all = false;
    return all;
}

} // namespace

bool CTarvikApp::ChangeProjectPLCType()
{
    // A new model rewrites the project file and the system block: never of a project opened read-only.
    if (!m_pProjCenter || IsProjectReadOnly()) return false;
    platform::IPrompter& prompter = platform::g_fPrompter();
    // 1. The properties dialog on the open project.
    std::string current;
    GetPLCType(current);
    CProjProperty dialog(CProjProperty::k_nModeProperties, m_pProjCenter->GetDefaultEditor(), current,
                         m_pProjCenter->GetDescription(), GetProjectFilePath());
    dialog.SetHasEncryptedProgram(HasEncryptedProgram());
    if (!m_fnRunProjProperty || !m_fnRunProjProperty(dialog)) return false;
    // 2. The same model: only the description and the default editor change.
    if (dialog.m_strPLCModel == current) {
        m_pProjCenter->SetProjectInfo(dialog.m_strPLCModel, dialog.m_strDescription, dialog.m_strLibraryPath,
                                      dialog.m_nDefaultEditor);
        return false;
    }
    // 3. The new model's readers; without them nothing changes.
    if (!LoadModelLexers(dialog.m_strLibraryPath)) {
        prompter.Message(g_fLoadFilledString(62730, {dialog.m_strPLCModel, g_fLoadString(63076)}),
                         platform::EnumPromptIcon::Error);
        return false;
    }
    // 4. The centres take the new model. The old readers are gone: every
    // holder of them gets the new ones before anything asks them.
    m_pProjCenter->SetHardwareLexer(m_pHWLexer);
    m_pProjCenter->SetProjectInfo(dialog.m_strPLCModel, dialog.m_strDescription, dialog.m_strLibraryPath,
                                  dialog.m_nDefaultEditor);
    if (m_pDCenter) {
        g_fSetModelReaders(*m_pDCenter, dialog.m_strLibraryPath, m_pHWLexer, m_pInstLexer);
        m_pDCenter->SetModifyFlag(true);
    }
    if (m_pDocHost) m_pDocHost->ClearWorkspaceBars();
    // The link so far went to a PLC of the old model (the simulator started
    // for it): it goes, so the next command is not refused as of another model.
    if (m_fnClosePort) m_fnClosePort();
    // 5. The system block starts over with the new model's defaults; it is
    // written by the next save of the project.
    if (m_pDCenter) m_pDCenter->RenewSysBlock();
    // 6. The project file names the new model at once; the trees follow it.
    if (!SaveProjectFile()) {
        prompter.Message(g_fLoadString(62200), platform::EnumPromptIcon::Error);
        // The project stays modified, so the next save writes the new model.
        m_pProjCenter->SetModified(true);
        if (m_pDocHost) m_pDocHost->RefreshWorkspaceBars();
    }
    FillInstructionNames();
    if (m_pDocHost) m_pDocHost->UpdateInstructionTree(true);
    // 7. The compile results of the old model are of no use any more.
    if (!deleteFilesOf(m_pProjCenter->GetSubFolderPath(62214)))
        prompter.Message(g_fLoadString(63075), platform::EnumPromptIcon::Warning);
    return true;
}
