#pragma once

#include <memory>
// CTarvikApp: the IDE's application object. It starts the program in a
// fixed order (UI language, splash, profile, templates, main frame, menu
// bar, file type, command line, help path, window), owns what belongs to the
// open project, and at exit saves the settings store and, after a change of
// the UI language, clears the saved UI state. The main frame is reached
// through IMainFrameHost so that the order runs without widgets in tests.

#include "CommandLine.h"
#include "DocTemplateTable.h"

#include <functional>
#include <string>
#include <vector>

namespace platform { class CRegistry; }

class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;
    virtual void EnableSplashScreen(bool enable) = 0;
    // Creates the main frame (its creation writes the setting defaults and
    // shows the splash). False when it cannot be created.
    virtual bool CreateFrame() = 0;
    virtual void LoadMenuBar() = 0;
    virtual void SetHelpFilePath(const std::string& path) = 0;
    // Shows the window, centred on the screen.
    virtual void ShowFrame() = 0;
    // Destroys the frame when it still exists (its destructor stores "nPLCVersion").
    virtual void DestroyFrame() = 0;
    // The program icon as PNG bytes (for the desktop entry); may be empty.
    virtual std::string IconPng() { return {}; }
};

struct structStartupOptions {
    std::vector<std::string> arguments;      // after the program name
    std::string strProgramPath;              // "" = the running program
    int nStartPauseMs = 2000;                // the pause before anything is shown
    platform::CRegistry* pRegistry = nullptr; // null = the current user's
    int nSystemLangID = -1;                  // -1 = from the environment
    std::string strDataHome;                 // "" = $XDG_DATA_HOME
    // Opens a project file (the project commands); null shows "打开工程失败".
    std::function<bool(const std::string& path)> fnOpenProject;
    // Sets the UI thread's language; unset, the definition readers' thread language is set.
    std::function<void(int langId)> fnSetThreadLanguage;
};

#include "defs/ErrorTextSource.h"

class CTarvikApp {
public:
    CTarvikApp() = default;
    CTarvikApp(const CTarvikApp&) = delete;
    CTarvikApp& operator=(const CTarvikApp&) = delete;
    ~CTarvikApp();

    // The one application object of the process (null when none is running).
    static CTarvikApp* Instance();

    // Start-up in its fixed order; false ends the program (the frame, if made, is destroyed).
    bool InitInstance(IMainFrameHost& frame, const structStartupOptions& options);
    // Exit in its fixed order; the exit code.
    int ExitInstance();

    // Accessors of the open project (no project is open before the project commands run).
    bool IsProjectOpen() const { return !m_strProjectPath.empty(); }
    const std::string& GetProjectFilePath() const { return m_strProjectPath; }
    void SetProjectFilePath(const std::string& path) { m_strProjectPath = path; }

    structDocTemplate* GetDocTemplate(int fileType) { return m_templates.GetDocTemplate(fileType); }
    const CDocTemplateTable& Templates() const { return m_templates; }
    const structCommandLine& StartupCommand() const { return m_command; }
    const std::string& HelpFilePath() const { return m_strHelpPath; }
    const std::string& ProgramPath() const { return m_strProgram; }
    platform::CRegistry& Registry() const;
    // The steps start-up and exit ran, in order (for diagnosis).
    const std::vector<std::string>& Trace() const { return m_trace; }

private:
    void trace(const std::string& step) { m_trace.push_back(step); }
    void registerFileType(IMainFrameHost& frame);

    IMainFrameHost* m_pFrame = nullptr;
    structStartupOptions m_options;
    CDocTemplateTable m_templates;
    structCommandLine m_command;
    std::string m_strProgram;
    std::string m_strHelpPath;
    std::string m_strProjectPath;
    std::vector<std::string> m_trace;
    std::unique_ptr<CErrorTextSource> m_pErrorTexts; // the output pane's message texts
    bool m_bStarted = false;
    bool m_bExited = false;
};
