#pragma once
// Shared set-up of the widget tests: private settings and data folders for
// the whole run, and a started application with its main frame.

#include "app/EditorRegistration.h"
#include "app/LanguageList.h"
#include "app/MainFrame.h"
#include "app/MainFrameHost.h"
#include "app/ModelLibraryQuery.h"
#include "app/ProjProperty.h"
#include "app/SplashWnd.h"
#include "app/TarvikApp.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/qt/QtBusyWaiter.h"
#include "platform/tests/TestTempDir.h"
#include "tests/support/WindowClick.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>

// Points the user's folders at temporary ones before anything reads them.
// A test process that plays one of several IDEs of one user is handed the
// folder they share (TARVIK_SHARED_TEST_HOME).
inline const CTestTempDir& g_fGuiTestHome()
{
    static CTestTempDir home(std::getenv("TARVIK_SHARED_TEST_HOME"));
    static bool set = [] {
        setenv("XDG_CONFIG_HOME", (home.Path() + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home.Path() + "/data").c_str(), 1);
        setenv("TARVIK_CONFIG_DIR", (home.Path() + "/Config").c_str(), 1);
        return true;
    }();
    (void)set;
    return home;
}

// Runs fn on the modal dialog of type T once it shows. A command waits for
// the PLC (and keeps the event loop running meanwhile) before its dialog
// opens, so the dialog is looked for until it is there, within a bound.
template <class T> void g_fWhenModal(std::function<void(T*)> fn, int triesLeft = 4000)
{
    QTimer::singleShot(triesLeft == 4000 ? 0 : 5, [fn, triesLeft] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            fn(dialog);
            return;
        }
        if (triesLeft > 0) g_fWhenModal<T>(fn, triesLeft - 1);
        else ADD_FAILURE() << "the dialog did not show";
    });
}

// A command that waits, with a test timer counting its ticks meanwhile; the
// busy dialog, once it shows, is given up after enough ticks when cancel is
// set, by a click on its Cancel as the window system delivers one.
struct structWaitSeen {
    int nTicks = 0;         // ticks of the test's timer while the command ran
    bool bBusyShown = false;
    int nTicksAtBusy = 0;
};
inline structWaitSeen g_fRunWaiting(CMainFrame& frame, int command, bool cancel, const std::function<void(int)>& onTick = {})
{
    structWaitSeen seen;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++seen.nTicks;
        if (onTick) onTick(seen.nTicks);
        auto* waiter = dynamic_cast<platform::CQtBusyWaiter*>(platform::g_fBusyWaiter());
        QProgressDialog* busy = waiter ? waiter->BusyDialog() : nullptr;
        if (!busy) return;
        if (!seen.bBusyShown) seen.nTicksAtBusy = seen.nTicks;
        seen.bBusyShown = true;
        if (cancel && seen.nTicks == seen.nTicksAtBusy + 5) g_fClickThroughWindow(busy->findChild<QPushButton*>());
    });
    tick.start(20);
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.ExecuteCommand(command));
    tick.stop();
    return seen;
}

// One started program: application object and main frame.
class CStartedApp {
public:
    // prompter: the one the start answers through (its own scripted one when null).
    explicit CStartedApp(int uiLanguage = 2052, std::vector<std::string> arguments = {},
                         platform::IPrompter* prompter = nullptr)
    {
        const CTestTempDir& home = g_fGuiTestHome();
        platform::g_fSetPrompter(prompter ? prompter : &m_prompter);
        platform::CRegistry& registry = platform::CRegistry::CurrentUser();
        const std::string bin = home.Path() + "/bin";
        std::filesystem::create_directories(bin);
        std::filesystem::remove(bin + "/languages.so");
        if (uiLanguage != 2052) std::filesystem::copy_file(TEST_LANGUAGES_PATH, bin + "/languages.so");
        registry.SetDWORD(k_strSettingsKey, "Language", static_cast<uint32_t>(uiLanguage));
        structStartupOptions options;
        options.strProgramPath = bin + "/Tarvik";
        options.nStartPauseMs = 0;
        options.nSystemLangID = 2052;
        options.arguments = std::move(arguments);
        m_bStarted = m_app.InitInstance(m_host, options);
        CSplashWnd::HideSplashScreen();
        QApplication::processEvents();
    }
    ~CStartedApp()
    {
        m_app.ExitInstance();
        CSplashWnd::EnableSplashScreen(false);
        platform::g_fSetPrompter(nullptr);
        QApplication::processEvents();
    }
    bool Started() const { return m_bStarted; }
    CMainFrame* Frame() const { return m_host.Frame(); }
    CMainFrameHost& Host() { return m_host; }
    CTarvikApp& App() { return m_app; }
    platform::CScriptedPrompter& Prompter() { return m_prompter; }

private:
    platform::CScriptedPrompter m_prompter;
    CTarvikApp m_app;
    CMainFrameHost m_host;
    bool m_bStarted = false;
};

// A started program with a new project "Pump" in folder, made with the
// model library QX310KA copied into the test home's configuration folder;
// with realEditors the program's own editors open its files. Its programs
// are written in the editor of defaultEditor (0 LD, 1 IL, 2 SFC).
inline std::unique_ptr<CStartedApp> g_fStartWithNewProject(const std::string& folder, bool realEditors = false,
                                                           int defaultEditor = 0, int uiLanguage = 2052)
{
    const std::string config = g_fGuiTestHome().Path() + "/Config";
    std::filesystem::create_directories(config);
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", config + "/QX310KA.so",
                               std::filesystem::copy_options::overwrite_existing);
    auto started = std::make_unique<CStartedApp>(uiLanguage);
    if (!started->Started())
        return nullptr;
    if (realEditors) g_fAttachEditors(started->App());
    started->App().SetProjPropertyRunner([folder, defaultEditor](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.OnFolderChosen(folder);
        dialog.OnChangeName("Pump");
        dialog.m_nDefaultEditor = defaultEditor;
        return dialog.OnOK();
    });
    std::string model;
    if (!started->App().NewProject(0, model, 0))
        return nullptr;
    QApplication::processEvents();
    return started;
}

