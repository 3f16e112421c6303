#pragma once

#include <array>
#include <cstdint>
#include <memory>
// CTarvikApp: the IDE's application object. It starts the program in a
// fixed order (UI language, splash, profile, templates, main frame, menu
// bar, file type, command line, help path, window), owns what belongs to the
// open project, and at exit saves the settings store and, after a change of
// the UI language, clears the saved UI state. The main frame is reached
// through IMainFrameHost so that the order runs without widgets in tests.

#include "CommandLine.h"
#include "docview/DocTemplateTable.h"
#include "docview/EditorHost.h"
#include "model/FileProp.h"

#include <list>

#include <functional>
#include <string>
#include <vector>

namespace platform { class CRegistry; using TargetId = std::uintptr_t; }

class CDCenter;
class CProjCenter;
class CProjProperty;
class CRecentFileList;
class CMDIDocBase;
class CBaseData;
class IDocumentHost;
class IHWLexer;
class IInstLexer;
class ICommLinkedLexer;
class IExecuter; // the compiler library's job and verifier interface
class CKeyWord;
class CAppEditorHost;

// The compiler library's factory (ICreater) as the application reaches it:
// verifiers are made and released through it. Unset, no verifier exists.
struct structCompilerFactory {
    std::function<IExecuter*(platform::TargetId notifyWindow, CDCenter* center)> fnCreateILVerifier;
    std::function<IExecuter*(platform::TargetId notifyWindow, unsigned lastD, unsigned lastR)> fnCreateDBVerifier;
    std::function<void(IExecuter*)> fnReleaseVerifier;
};

// One slot of the menu that adds an element to a monitor table.
struct structMonitorMenuSlot {
    int nCommandId;
    int nFileId;
};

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
    // The window that holds the documents (null before the frame exists).
    virtual IDocumentHost* DocumentHost() { return nullptr; }
    // The program icon as PNG bytes (for the desktop entry); may be empty.
    virtual std::string IconPng() { return {}; }
};

class CTarvikApp;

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
    // Attaches the editors' documents and views to the templates once they exist.
    std::function<void(CTarvikApp&)> fnAttachEditors;
};

#include "defs/ErrorTextSource.h"

class CTarvikApp {
public:
    CTarvikApp();
    CTarvikApp(const CTarvikApp&) = delete;
    CTarvikApp& operator=(const CTarvikApp&) = delete;
    ~CTarvikApp();

    // The one application object of the process (null when none is running).
    static CTarvikApp* Instance();

    // Start-up in its fixed order; false ends the program (the frame, if made, is destroyed).
    bool InitInstance(IMainFrameHost& frame, const structStartupOptions& options);
    // Exit in its fixed order; the exit code.
    int ExitInstance();

    // ---- accessors of the open project ----
    bool IsProjectOpen() const { return m_pProjCenter != nullptr; }
    CDCenter* GetDCenter() const { return m_pDCenter.get(); }
    CProjCenter* GetProjCenter() const { return m_pProjCenter.get(); }
    IHWLexer* GetHWLexer() const { return m_pHWLexer; }
    IInstLexer* GetInstLexer() const { return m_pInstLexer; }
    ICommLinkedLexer* GetCommLinkedLexer() const { return nullptr; }
    const std::list<structFileProp>* GetFileList() const;
    bool GetFileProp(int fileId, structFileProp& out) const;
    std::string GetProjectFilePath() const;
    std::string GetProjectName() const;
    std::string GetHardwareFile() const;
    bool GetPLCType(std::string& out);
    bool GetFileIDByName(const std::string& path, int& id) const;
    bool GetFilePathByID(int fileId, std::string& out) const;
    std::string GetFileNameByType(int fileType) const;
    // ProgType of the entry; 3 when none has the id.
    int GetFileProgType(int fileId) const;
    void GetPOUCounts(int& subroutines, int& interrupts, int& maxSubroutines, int& maxInterrupts) const;
    int GetMonitorTableCount() const;
    bool HasEncryptedProgram() const;
    void SetProjectModified(bool modified);

    // ---- readers, verifiers, keyword table ----
    bool LoadModelLexers(const std::string& hardwareFile);
    void ReleaseModelLexers();
    void ReleaseVerifiers();
    IExecuter* GetILVerifier();
    IExecuter* GetDBVerifier();
    CKeyWord* GetKeyWord();
    bool FillInstructionNames();
    const std::vector<std::string>& InstructionNames() const { return m_instructionNames; }
    void SetCompilerFactory(structCompilerFactory factory) { m_compiler = std::move(factory); }

    // ---- file and window services ----
    CMDIDocBase* OpenFileByID(int fileId);
    bool GotoFileLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn);
    void RemoveFile(int fileId);
    int NewFile(int progType, int fileType, bool open);
    std::unique_ptr<CBaseData> CreateDataObject(int fileType);
    // False when a file could not be written.
    bool WriteInitialFiles();
    std::string BuildDocTitle(int fileId, int tableIndex) const;
    std::vector<structMonitorMenuItem> BuildMonitorTableMenu();
    const std::array<structMonitorMenuSlot, 8>& MonitorMenuSlots() const { return m_monitorSlots; }
    bool AddToMonitorTable(int commandId, const std::string& elementText, int dataType);
    bool RebuildCrossRef();
    // The cross reference built again from the program files as they are on
    // disk (nothing is saved first) and written; false without a project.
    bool RebuildCrossRefFromFiles();
    // Whether a program file is newer than the cross reference (a save cut
    // short between the two), or the cross reference is missing.
    bool IsCrossRefBehindPrograms() const;
    // The cross reference of one program after its save: its records are
    // built again from its file (the other programs' stay) and the table is
    // saved. False without a project, for an unknown file or a failed save.
    bool UpdateCrossRefOf(int fileId);
    bool TrimCrossRefPaths();
    static int SetDialogHelpID(int helpId);
    IDocumentHost* DocumentHost() const { return m_pDocHost; }
    void SetDocumentHost(IDocumentHost* host) { m_pDocHost = host; }

    // ---- project commands ----
    bool NewProject(int mode, std::string& model, int defaultEditor);
    // A new project that the import job fills from a foreign program file (mode 3);
    // false when cancelled or refused. The caller starts the job.
    bool NewProjectFromMitsFile(int mode, std::string& text);
    CMDIDocBase* OpenProject(const std::string& path);
    bool SaveProject(int mode);
    bool SaveCurrentProject();
    // The project file vanished or changed behind the program's back (the
    // program's window became active again): the user is asked, and the
    // file written again when he agrees. False when it stays out of step.
    bool CheckProjectFileOnDisk();
    bool SaveModifiedProject();
    // The open project was opened read-only: another IDE has it open, or its
    // folder cannot be written. Nothing of it is written; saving it asks for
    // a new name (or, once the other IDE is gone, to take it over).
    bool IsProjectReadOnly() const;
    // The one question before a command writes into the project (program
    // import, the wizards, a build, a data block read from the PLC): true
    // when the project may be written now. A read-only project is first
    // offered to be taken over when the IDE that had it is gone, else to be
    // saved under a new name first (the copy is then the project the command
    // writes); false, nothing written, when the user declines both.
    bool MayWriteProject();
    void CloseProject(bool keepPort, bool clearMessages);
    // Closes the project made for a foreign import whose job failed and takes
    // away what making it put on disk: the folders it created with all in
    // them, and its files in folders that stood before. The job's messages
    // stay; the same name can be used again.
    void DiscardImportProject();
    bool SaveProjectFile();
    void RebaseDocumentPath(CMDIDocBase* document);
    bool LoadProjectData();
    bool OnOpenRecentProject(int commandId);
    bool IsRecentProjectEnabled(int commandId) const;
    CRecentFileList* RecentFileList() const { return m_pRecent.get(); }
    // The folders a created project needs, each made when missing; the ones
    // made are added to `made` when given.
    static bool CreateProjectFolders(const std::string& folder, std::vector<std::string>* made = nullptr);
    // The project properties of the open project, with a change of its PLC
    // model: the new model's readers, a fresh system block, the project file
    // written with the new model, the trees rebuilt and the old compile
    // results deleted. True when the model changed.
    bool ChangeProjectPLCType();
    // How the project properties dialog runs (the Qt dialog; tests script it). True on OK.
    void SetProjPropertyRunner(std::function<bool(CProjProperty&)> runner) { m_fnRunProjProperty = std::move(runner); }
    // The save-as choice of a path (the prompter's save dialog by default).
    void SetSaveAsChooser(std::function<bool(const std::string& folder, std::string& path)> chooser)
    {
        m_fnChooseSaveAs = std::move(chooser);
    }
    // Closes the programming port (the communication library's).
    void SetClosePort(std::function<void()> closePort) { m_fnClosePort = std::move(closePort); }

    structDocTemplate* GetDocTemplate(int fileType) { return m_templates.GetDocTemplate(fileType); }
    const CDocTemplateTable& Templates() const { return m_templates; }
    CDocTemplateTable& Templates() { return m_templates; }
    // What the editors ask of the application (installed for the run, from InitInstance on).
    IEditorHost& EditorHost() const;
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
    std::unique_ptr<CAppEditorHost> m_pEditorHost;
    structStartupOptions m_options;
    CDocTemplateTable m_templates;
    structCommandLine m_command;
    std::string m_strProgram;
    std::string m_strHelpPath;
    void deleteProjectObjects();
    // Whether the user lets the project another IDE holds (incoming's lock
    // names it) be opened read-only; the centre is then marked so.
    bool acceptHeldProject(CProjCenter& incoming, const std::string& path);
    // Asks about the files this save would write that another program
    // changed since this IDE read or wrote them, before anything is written:
    // written over (true), or kept and read again (true; the project itself
    // is opened again when its file is one of them, and false), or the save
    // given up (false).
    bool confirmChangedFiles();
    // The cross reference another program rewrote is built again from the
    // program files as they are on disk: the table follows its programs.
    void followChangedCrossRef();
    // A project open read-only because another IDE had it, whose IDE is gone
    // (at a save, a command that writes, or the window's activation, which
    // asks once unless askAgain): the user is asked whether to take it over.
    // Taken: the files the other IDE changed are read again first (those
    // this IDE changed too are left to the save's question), or the whole
    // project when its file list changed and nothing here is unsaved.
    enum class EnumTakeOver { NotOffered, Declined, Taken };
    EnumTakeOver offerTakeOver(bool askAgain);
    void readChangedFilesAgain();
    // The tables a save writes beside the documents: system block, global
    // variables, inverter table, and a display model's LCD settings.
    std::vector<std::string> projectTablePaths();
    // Reads a file again from disk: into each of `documents` that shows it,
    // else into the data centre. False when it could not be read.
    bool readAgain(const std::string& path, const std::vector<CMDIDocBase*>& documents);
    // Why a file could not be read again ("damaged" for one that is there
    // but that its reader refuses), named as it stands in the project.
    std::string whyNotReadAgain(const std::string& path) const;
    // A project file's path relative to the project folder.
    std::string shownName(const std::string& path) const;
    // The last open ended because the user declined to open the project read-only.
    bool m_bOpenDeclined = false;
    bool m_bTakeOverDeclined = false;

    // What making the project for a foreign import put on disk (its project
    // file, the folders made), for DiscardImportProject.
    struct structImportProject {
        std::string strProjectFile;
        std::vector<std::string> lstMadeFolders;
    };
    structImportProject m_importProject;

    std::unique_ptr<CProjCenter> m_pProjCenter;
    std::unique_ptr<CDCenter> m_pDCenter;
    IHWLexer* m_pHWLexer = nullptr;
    IInstLexer* m_pInstLexer = nullptr;
    IExecuter* m_pILVerifier = nullptr;
    IExecuter* m_pDBVerifier = nullptr;
    std::unique_ptr<CKeyWord> m_pKeyWord;
    std::vector<std::string> m_instructionNames;
    std::array<structMonitorMenuSlot, 8> m_monitorSlots{};
    IDocumentHost* m_pDocHost = nullptr;
    structCompilerFactory m_compiler;
    std::function<bool(CProjProperty&)> m_fnRunProjProperty;
    std::function<bool(const std::string&, std::string&)> m_fnChooseSaveAs;
    std::function<void()> m_fnClosePort;
    std::unique_ptr<CRecentFileList> m_pRecent;
    std::vector<std::string> m_trace;
    std::unique_ptr<CErrorTextSource> m_pErrorTexts; // the output pane's message texts
    bool m_bStarted = false;
    bool m_bExited = false;
};

// The user's words for why a write failed (an errno: a full disk, a
// read-only one); "" for 0.
std::string g_fWriteFailureText(int error);
