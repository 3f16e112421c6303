/*
 * Holds the state behind the project dialog and decides whether its input may become a project.
 * OnInitDialog must run first: it fills the library and model lists that SelectModel, OnOK and
 * checkModelChange search. Edits then go through OnChangeName and OnFolderChosen, which keep the
 * folder field equal to base folder plus name. OnOK checks the fields in a fixed order and stops
 * at the first refusal, leaving the control to focus in m_focus. The output fields hold valid
 * results only after it returned true.
 */
#include "ProjProperty.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/LexerCreater.h"
#include "model/DisplayModel.h"
#include "model/FileHelpers.h"
#include "model/ModCharacter.h"
#include "model/SimpleDatas.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// Accepts either separator at the end, so a path that already ends in a backslash gets no second
// mark.
std::string withSlash(std::string folder)
{
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder.push_back('/');
    return folder;
}

// The size test keeps a lone "/" intact, so the root does not turn into an empty path; "/a//"
// becomes "/a".
std::string withoutSlash(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// The top-most folder of the path that does not exist yet; "" when it all does.
std::string firstMissingFolder(const std::string& folder)
{
    std::string missing;
    // Climbs from the folder towards the root and remembers the last missing level. With only
    // "/home/u" present, "/home/u/p/A" gives first "/home/u/p/A", then "/home/u/p", and the latter
    // is returned.
    for (std::string at = withoutSlash(folder); !at.empty() && !platform::g_fPathIsDirectory(at);) {
        missing = at;
        const std::string parent = withoutSlash(platform::g_fDirectoryOf(at));
        // A root is its own parent; without this stop a missing root would loop forever.
        if (parent == at) break;
        at = parent;
    }
    return missing;
}

} // namespace

CProjProperty::CProjProperty(int mode, int defaultEditor, std::string model, std::string description,
                             std::string projectFilePath)
    : m_nMode(mode), m_nDefaultEditor(defaultEditor), m_strPLCModel(std::move(model)),
      m_strDescription(std::move(description)), m_strProjectFilePath(std::move(projectFilePath))
{
}

std::string CProjProperty::Title() const
{
    // New and foreign projects share the last caption.
    return g_fLoadString(m_nMode == k_nModeProperties ? 63163 : m_nMode == k_nModeUpload ? 63164 : 63162);
}

bool CProjProperty::IsValidProjectName(const std::string& name)
{
    // Callers pass the trimmed name. "a.b" passes, while ".a", "a/b" and an empty name do not.
    if (name.empty() || name.front() == '.') return false;
    return name.find_first_of("\"*/:<>?\\|") == std::string::npos;
}

// Ignores case. When nothing matches, the earlier selection stays, which is why OnInitDialog sets
// it to -1 beforehand.
bool CProjProperty::SelectModel(const std::string& model)
{
    for (size_t i = 0; i < m_modelNames.size(); ++i)
        if (platform::g_fEqualsNoCase(m_modelNames[i], model)) {
            m_nModelSel = static_cast<int>(i);
            return true;
        }
    return false;
}

void CProjProperty::OnInitDialog()
{
    // The models of the configuration folder, sorted as the list shows them.
    m_modelNames.clear();
    m_libraries.clear();
    ILexerCreater().SupportedQuery(g_fGetConfigPath(), m_libraries);
    for (const structPLCLib& library : m_libraries) {
        if (m_nMode == k_nModeProperties && !g_fIsDisplayModel(m_strPLCModel)
            && g_fIsDisplayModel(library.strModuleName))
            continue; // a project cannot be switched to the LCD model
        m_modelNames.push_back(library.strModuleName);
    }
    std::sort(m_modelNames.begin(), m_modelNames.end());
    // The dialog still opens with an empty list; the selection stays -1 and OnOK then refuses at
    // the model check.
    if (m_modelNames.empty()) platform::g_fPrompter().Warn(g_fLoadFilledString(62177, {"Config"}));
    m_editorNames = {g_fLoadString(63113), g_fLoadString(63114), g_fLoadString(63115)};

    CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas;
    // Falls back to the documents folder when the setting is missing or names a folder that no
    // longer exists.
    auto recentBase = [settings] {
        std::string base;
        if (settings) settings->Get("RecentProjPath", base);
        base = withoutSlash(base);
        if (base.empty() || !platform::g_fPathIsDirectory(base)) base = platform::g_fDocumentsDirectory();
        return base;
    };
    m_nModelSel = -1;
    switch (m_nMode) {
    case k_nModeProperties: {
        SelectModel(m_strPLCModel);
        m_strBaseFolder = platform::g_fDirectoryOf(m_strProjectFilePath);
        m_strName = platform::g_fFileNameOf(m_strProjectFilePath);
        break;
    }
    case k_nModeUpload:
        SelectModel(m_strPLCModel);
        m_strBaseFolder = recentBase();
        break;
    default: {
        std::string preferred;
        if (settings) settings->Get("DefaultPLCModel", preferred);
        const std::string upper = platform::g_fAsciiUpper(preferred);
        // Takes the first name in sorted order that starts with the preferred text, ignoring case:
        // "ab" picks "AB1" before "AB2". An empty preference matches at once and so picks the
        // first entry.
        for (size_t i = 0; i < m_modelNames.size() && m_nModelSel < 0; ++i)
            if (platform::g_fAsciiUpper(m_modelNames[i]).rfind(upper, 0) == 0) m_nModelSel = static_cast<int>(i);
        if (m_nModelSel < 0 && !m_modelNames.empty()) m_nModelSel = 0;
        m_strBaseFolder = recentBase();
        int language = 0;
        if (m_nMode == k_nModeForeign)
            m_nDefaultEditor = 1;
        else if (settings && settings->Get("DefaultLanguage", language))
            m_nDefaultEditor = language;
        break;
    }
    }
    m_strBaseFolder = withSlash(m_strBaseFolder);
    m_strFolder = m_strBaseFolder;
    // Also turns the "none" value -1 into 0, so the editor list starts with a valid choice.
    if (m_nDefaultEditor < 0 || m_nDefaultEditor > 2) m_nDefaultEditor = 0;
}

void CProjProperty::OnChangeName(const std::string& name)
{
    m_strName = name;
    // Only the folder uses the trimmed name: with base "/p/", " demo " gives "/p/demo/", while
    // m_strName keeps the blanks until OnOK trims it.
    const std::string trimmed = g_fTrim(name);
    m_strFolder = trimmed.empty() ? m_strBaseFolder : m_strBaseFolder + trimmed + "/";
}

void CProjProperty::OnFolderChosen(const std::string& folder)
{
    if (folder.empty()) return;
    m_strBaseFolder = withSlash(folder);
    // Appends the current name to the new base, so choosing a folder after typing a name loses
    // nothing.
    OnChangeName(m_strName);
}

// Returns false in every case, so a check can report, set the focus and leave in one statement.
bool CProjProperty::fail(unsigned textId, EnumFocus focus)
{
    platform::g_fPrompter().Message(g_fLoadString(textId), platform::EnumPromptIcon::Warning);
    m_focus = focus;
    return false;
}

// The folder is created last because it is the only step that changes the disk; a refusal by an
// earlier check leaves no folder behind. m_strPLCModel is also replaced only at the end, so a
// repeated OK still compares the choice with the project's old model.
bool CProjProperty::OnOK()
{
    m_focus = EnumFocus::None;
    // 0. The foreign program comes first.
    if (m_nMode == k_nModeForeign) {
        m_strForeignFile = g_fTrim(m_strForeignFile);
        if (m_strForeignFile.empty()) return fail(63366, EnumFocus::ForeignFile);
    }
    // 1. Name and folder of a new project.
    if (m_nMode != k_nModeProperties) {
        const std::string name = g_fTrim(m_strName);
        if (name.empty()) return fail(62776, EnumFocus::Name);
        if (!IsValidProjectName(name)) return fail(62778, EnumFocus::Name);
        if (g_fTrim(m_strFolder).empty()) return fail(62777, EnumFocus::FolderButton);
    }
    // 2. A model that is one of the found libraries.
    if (m_nModelSel < 0 || m_nModelSel >= static_cast<int>(m_modelNames.size()))
        return fail(62175, EnumFocus::ModelList);
    const std::string chosen = m_modelNames[static_cast<size_t>(m_nModelSel)];
    const structPLCLib* library = nullptr;
    for (const structPLCLib& lib : m_libraries)
        if (platform::g_fEqualsNoCase(lib.strModuleName, chosen)) library = &lib;
    if (!library) return false;
    // 3. A change of the model of an open project.
    if (m_nMode == k_nModeProperties && chosen != m_strPLCModel && !checkModelChange()) return false;
    // 4. An editor.
    if (m_nDefaultEditor < 0 || m_nDefaultEditor > 2) return fail(62176, EnumFocus::EditorList);
    // 5. The folder of a new project.
    if (m_nMode != k_nModeProperties && !createFolder()) return false;
    // 6. The results.
    m_strPLCModel = library->strModuleName;
    m_strLibraryPath = library->strLibraryPath;
    m_strName = g_fTrim(m_strName);
    return true;
}

// Loads the chosen model's readers to prove that its library works and to learn whether it
// supports encryption, then asks the user to confirm. Relies on OnOK having checked the range of
// m_nModelSel.
bool CProjProperty::checkModelChange()
{
    const std::string chosen = m_modelNames[static_cast<size_t>(m_nModelSel)];
    std::string libraryPath;
    for (const structPLCLib& lib : m_libraries)
        if (platform::g_fEqualsNoCase(lib.strModuleName, chosen)) libraryPath = lib.strLibraryPath;
    platform::IPrompter& prompter = platform::g_fPrompter();
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    if (!ILexerCreater().CreateVKRLexer(libraryPath, hardware, instructions)) {
        const std::string text = g_fLoadFilledString(62730, {chosen, g_fLoadString(63165)});
        prompter.Message(text, platform::EnumPromptIcon::Error);
        return false;
    }
    // Zeroed first, so a field the reader does not fill counts as unsupported.
    structModCharacter record{};
    hardware->GetModCharacter(&record);
    // Both readers are released before any prompt, so the returns below have nothing to clean up.
    hardware->ReleaseLexer();
    instructions->ReleaseLexer();
    // A project with an encrypted program cannot move to a model whose record has CryptSupport 0.
    if (m_bHasEncryptedProgram && record.CryptSupport == 0) {
        prompter.Message(g_fLoadString(62867), platform::EnumPromptIcon::Warning);
        return false;
    }
    // No is the default answer, and only an explicit Yes lets the change through.
    return prompter.Message(g_fLoadString(63245), platform::EnumPromptIcon::Question,
                            platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::No)
        == platform::EnumPromptAnswer::Yes;
}

bool CProjProperty::createFolder()
{
    const std::string folder = withSlash(g_fTrim(m_strFolder));
    // Must be determined before the folders are made; afterwards nothing would be missing.
    const std::string missing = firstMissingFolder(folder);
    if (!platform::g_fMakeDirectories(withoutSlash(folder))) return fail(63166, EnumFocus::FolderButton);
    // Discarding a failed import removes this folder with its whole content, so it must never name
    // a folder that existed before.
    m_strMadeFolder = missing;
    // One project per folder: any project file already there refuses the folder, whatever its
    // name.
    if (!platform::g_fFindFiles(withoutSlash(folder), "*.tvp").empty())
        return fail(62780, EnumFocus::FolderButton);
    // The trailing slash goes here; NewProject adds its own when it builds the project file's
    // path.
    m_strFolder = withoutSlash(folder);
    // Stores the base and not the project's own folder, so the next new project starts beside this
    // one.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("RecentProjPath", m_strBaseFolder);
    return true;
}
