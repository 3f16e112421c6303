#include "TarvikApp.h"

#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "help/HelpCatalogue.h"
#include "model/ErrorCenter.h"

#include "AppEditorHost.h"
#include "DocumentHost.h"
#include "FileTypeRegistration.h"
#include "KeyWord.h"
#include "docview/MDIDocBase.h"
#include "RecentFileList.h"
#include "model/DCenter.h"
#include "project/ProjCenter.h"
#include "LanguageList.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

CTarvikApp*& current()
{
    static CTarvikApp* app = nullptr;
    return app;
}

std::string runningProgram()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("Tarvik");
}

} // namespace

CTarvikApp::CTarvikApp() : m_pEditorHost(std::make_unique<CAppEditorHost>(this)) {}

CTarvikApp::~CTarvikApp()
{
    if (m_bStarted && !m_bExited) ExitInstance();
    if (current() == this) current() = nullptr;
    if (g_fEditorHost() == m_pEditorHost.get()) g_fSetEditorHost(nullptr);
}

IEditorHost& CTarvikApp::EditorHost() const { return *m_pEditorHost; }

CTarvikApp* CTarvikApp::Instance() { return current(); }

platform::CRegistry& CTarvikApp::Registry() const
{
    return m_options.pRegistry ? *m_options.pRegistry : platform::CRegistry::CurrentUser();
}

bool CTarvikApp::InitInstance(IMainFrameHost& frame, const structStartupOptions& options)
{
    current() = this;
    g_fSetEditorHost(m_pEditorHost.get());
    m_pFrame = &frame;
    m_options = options;
    m_bStarted = true;
    m_strProgram = options.strProgramPath.empty() ? runningProgram() : options.strProgramPath;
    platform::CRegistry& registry = Registry();

    // 1. The UI language: its texts for the whole run, its language for the UI thread.
    g_fBuildLanguageList(structLanguageSources{m_strProgram, &registry, options.nSystemLangID});
    g_fApplyLanguage();
    // The UI thread's language is the one the definition readers follow.
    if (options.fnSetThreadLanguage)
        options.fnSetThreadLanguage(g_fGetUILangID());
    else
        defs::g_fSetThreadLangID(static_cast<unsigned short>(g_fGetUILangID()));
    trace("language");

    // The message catalogue gives the output pane the texts of message codes.
    m_pErrorTexts = std::make_unique<CErrorTextSource>(ILexerCreater().CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(m_pErrorTexts.get());

    // 2. The splash is enabled at every start; it shows once the frame exists.
    frame.EnableSplashScreen(true);
    trace("splash enabled");

    // 3. The pause before anything is on screen.
    if (options.nStartPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.nStartPauseMs));
    trace("pause");

    // 6. The profile: the settings store of "Software\Halvex\Tarvik".
    CResourceCenter::LoadFromReg(registry);
    m_pRecent = std::make_unique<CRecentFileList>(registry, 4);
    trace("profile");

    // 10. The nine document templates.
    m_templates.RegisterAll();
    if (options.fnAttachEditors) options.fnAttachEditors(*this);
    trace("templates");

    // 12. The main frame.
    if (!frame.CreateFrame()) {
        trace("frame failed");
        frame.DestroyFrame();
        return false;
    }
    m_pDocHost = frame.DocumentHost();
    trace("frame");

    // 13. The menu bar of the resource module.
    frame.LoadMenuBar();
    trace("menu bar");

    // 14. The project file type.
    registerFileType(frame);
    trace("file type");

    // 15. The command line: only an open keeps its command.
    m_command = g_fStartupCommand(g_fParseCommandLine(options.arguments));
    if (m_command.nShellCommand == EnumShellCommand::FileOpen) {
        bool opened = false;
        if (options.fnOpenProject)
            opened = options.fnOpenProject(m_command.strFileName);
        else
            opened = OpenProject(m_command.strFileName) != nullptr;
        // Declining to open a project another IDE has leaves this IDE open without one.
        if (!opened && !m_bOpenDeclined) {
            trace("open failed");
            frame.DestroyFrame();
            return false;
        }
        trace("project opened");
    }

    // 16. The help beside the program: the index of its "Help" folder.
    m_strHelpPath = platform::g_fJoinPath(platform::g_fJoinPath(platform::g_fDirectoryOf(m_strProgram), "\\Help"),
                                          CHelpCatalogue::k_strIndexFile);
    frame.SetHelpFilePath(m_strHelpPath);
    trace("help path");

    // 17. The window.
    frame.ShowFrame();
    trace("shown");
    return true;
}

void CTarvikApp::registerFileType(IMainFrameHost& frame)
{
    const std::string dataHome =
        m_options.strDataHome.empty() ? CFileTypeRegistration::DefaultDataHome() : m_options.strDataHome;
    CFileTypeRegistration registration(m_strProgram, dataHome, frame.IconPng());
    // A failure skips the remaining steps; start-up goes on.
    registration.Register(Registry(), g_fSplitDocString(g_fLoadString(129)));
}

int CTarvikApp::ExitInstance()
{
    if (m_bExited) return 0;
    m_bExited = true;
    // A project still open (the frame closes it before it goes) ends without questions.
    if (m_pProjCenter) CloseProject(false, true);
    m_pDocHost = nullptr;
    if (m_pFrame) m_pFrame->DestroyFrame();
    CErrorCenter::SetErrorTextSource(nullptr);
    m_pErrorTexts.reset();
    platform::CRegistry& registry = Registry();

    // 1. The settings store.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::SaveToReg(registry);
    trace("settings saved");
    // 2. After a change of the UI language the saved UI state does not fit the next run.
    if (g_fIsLanguageChanged()) {
        g_fClearSavedUIState(registry);
        registry.Flush();
        trace("ui state cleared");
    }
    // 3. The verifiers and the model's readers (with the keyword table).
    ReleaseVerifiers();
    ReleaseModelLexers();
    // 4. The shared services and the language list.
    CResourceCenter::Destroy();
    g_fFreeLanguageList();
    g_fUseBuiltInStringTable();
    trace("exit");
    return 0;
}
