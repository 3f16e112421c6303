#pragma once
// CProjCenter: the open project's header and file list. It keeps the
// project's description, PLC model, default editor and counters and one
// structFileProp per file of the project; it names new files, numbers program
// units, maps every entry to its path in the project folder, reads and writes
// the project file (".tvp"), checks the project password when a project is
// opened, and holds the project file locked while the project is open.
//
// One centre exists while a project is open; it is used on the UI thread only.
// Questions and messages go through the prompter (platform/Prompter.h).

#include "model/FileProp.h"
#include "platform/HeldFiles.h"
#include "project/ProjectFolderGuard.h"
#include "project/ProjectLock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDCenter;
class IHWLexer;

// The format version this program writes; files of a higher version are refused.
constexpr int k_nProjectFileVersion = 252;

// Why a project is open read-only: nothing of it is written then.
enum class EnumReadOnlyReason {
    None,              // the project is this IDE's to write
    HeldElsewhere,     // another IDE has it open
    FolderNotWritable, // its folder cannot be written (permissions, a read-only mount)
};

// The project file on disk against the one the centre last read or wrote
// (NotHeld: the centre has not read or written this path yet).
using EnumProjectFileState = platform::EnumHeldFileState;

class CProjCenter {
public:
    CProjCenter();
    virtual ~CProjCenter();
    CProjCenter(const CProjCenter&) = delete;
    CProjCenter& operator=(const CProjCenter&) = delete;

    // Collaborators the application hands in (none is owned): the data centre
    // and a test of the open editors, both asked by IsModified; the project's
    // hardware reader, asked by SetProjectInfo for the CPU version.
    void SetDCenter(CDCenter* dataCenter) { m_pDCenter = dataCenter; }
    void SetOpenDocumentsModified(std::function<bool()> test) { m_fnDocumentsModified = std::move(test); }
    void SetHardwareLexer(IHWLexer* hardware) { m_pHWLexer = hardware; }
    // The clock of creation times ("%Y-%m-%d %H:%M:%S"); local time by default.
    void SetTimeSource(std::function<std::string()> now) { m_fnNow = std::move(now); }

    // Creates an entry and returns its id; 0 when nothing was added (a 254th
    // LCD screen, after the message "画面最多253个"; no file id left).
    int AddFile(int fileType, int progType, bool wizardMade = false);
    // The entries of a new project; false only for a default editor other than 0, 1, 2.
    bool CreateDefaultFiles(bool withSubprograms);
    // Appends an entry made elsewhere (import, upload): it gets the next id
    // and, unless keepNumber, a unit number. False, nothing added, when no
    // number is free or its caption cannot name a file.
    bool InsertFileProp(structFileProp& entry, bool keepNumber);
    // Removes the entry and deletes its file, unless another entry names the same file.
    void RemoveFile(int id);
    // Replaces every field of the entry whose id is oldEntry's by newEntry's.
    void UpdateFileProp(const structFileProp* oldEntry, const structFileProp* newEntry, bool markModified);

    const FilePropList& GetFileList() const { return m_FileList; }
    bool GetFileProp(int id, structFileProp& entry) const;
    bool GetFilePropByCaption(const std::string& caption, structFileProp& entry) const;
    // Whether any entry has this caption, ASCII case ignored.
    bool IsCaptionUsed(const std::string& caption) const;
    // Sets the caption and recomputes the path; returns the new path ("" when
    // no entry has the id or the caption cannot name a file). The file on disk
    // is the caller's to move.
    std::string RenameFile(int id, const std::string& caption);

    // The path the naming rules give an entry; "" when it has none.
    std::string GetFilePath(const structFileProp& entry) const;
    std::string GetFilePathByID(int id);
    void UpdateFilePath(structFileProp& entry);
    std::string RefreshFilePath(int id);
    void GetFilePaths(std::vector<std::string>& paths) const;
    void GetCaptions(std::vector<std::string>& captions) const;

    void SetProjectFilePath(const std::string& path);
    const std::string& GetProjectFilePath() const { return m_strProjectFilePath; }
    // The folder that holds the project file ("" when the path has no folder).
    std::string GetProjectFolder() const;
    // A sub-folder of the project by its string id (62213 "\POUS", 62216
    // "\DATA", 62214 "\Release", 63457 "\ReleaseUncryption", 62300 "\Temp",
    // 62301 "\UpLoad"); "" without a project folder.
    std::string GetSubFolderPath(unsigned stringId) const;
    // The project's folder and every sub-folder this program writes into
    // (programs, data, builds, temporaries, uploads); empty without a path.
    std::vector<std::string> GetWrittenFolders() const;
    // Creates "POUS", "Release", "DATA", "Temp" and "UpLoad" of a new project.
    bool CreateProjectFolders() const;

    void SetProjectInfo(const std::string& model, const std::string& description,
                        const std::string& modelLibraryPath, int defaultEditor);
    int GetDefaultEditor() const { return m_nDefaultEditor; }
    const std::string& GetDescription() const { return m_strDescription; }
    const std::string& GetPLCModel() const { return m_strPLCModel; }
    const std::string& GetCPUVersion() const { return m_strCPUVersion; }
    int GetCapability() const { return m_nCapability; }
    int GetNextFileID() const { return m_nNextFileID; }
    int GetSubCounter() const { return m_nSubCounter; }
    int GetIntCounter() const { return m_nIntCounter; }
    // Full path of the model library, always a library found in the
    // configuration folder; "" when the project names none that is there.
    const std::string& GetModelLibraryPath() const { return m_strModelLibraryPath; }
    // The model library's file name as the project file stores it.
    std::string GetHardwareFileName() const;

    // Replaces the password (empty: none) by a verifier of it; false when no
    // verifier could be made, the password then unchanged.
    bool SetPassword(const std::string& text);
    bool HasPassword() const { return !m_strPassword.empty(); }
    // The stored form ("" for none).
    const std::string& GetPasswordVerifier() const { return m_strPassword; }

    // The centre's own flag, the data centre's or an open editor's; also
    // while the project file on disk is missing or not the one held (not for
    // a project opened read-only: its file is another IDE's).
    bool IsModified() const;
    void SetModified(bool modified) { m_bModified = modified; }

    // A unit number for a new user subroutine: 0..63, or 257..320 when made
    // by a wizard; -1 when all 64 are taken.
    int AllocPOUID(bool wizardMade) const;
    // The first caption prefix1, prefix2, ... no program has (in capitals).
    std::string FreeProgramCaption(const std::string& prefix) const;

    // Reads the project file at path (the project file path is set first, or
    // taken from path). False, the centre unchanged, on any failure; the
    // reason is in GetLastError. version receives the file's format version.
    // A project read takes its lock: GetLockState says whether another IDE
    // has it open.
    bool Read(const std::string& path, int& version);
    // Writes the project file, whole or not at all, when the centre is
    // modified or the file on disk is missing or not the one held; a file
    // changed behind the centre's back is overwritten only when the user
    // agrees (false, the file left as it is, when not). Never for a project
    // opened read-only, nor over a project another IDE has open.
    bool Save();
    EnumProjectFileState GetProjectFileState() const;
    // Looks at the project file after the program was away (its window
    // activated): a file that vanished or changed behind the centre's back
    // is said, and written again when the user agrees. Each change is asked
    // about once. True when the file is as the centre holds it afterwards.
    bool CheckProjectFile();
    // Drops every entry and releases the project file.
    void Close();

    // Takes the project's lock (see CProjectLock); Unavailable without a path.
    EnumProjectLock LockProjectFile();
    bool UnlockProjectFile();
    bool IsProjectFileHeld() const { return m_lock.IsTaken(); }
    // The answer of the last LockProjectFile, and who holds the project when
    // another IDE does.
    EnumProjectLock GetLockState() const { return m_lockState; }
    const structProjectHolder& GetLockHolder() const { return m_lock.Holder(); }

    // Whether the project may be written: the one answer every writer of
    // the project's files asks (the commands, the editors through their
    // host). A project open read-only has its folders guarded against this
    // program's writes (CProjectFolderGuard) until it becomes writable or
    // closes.
    void SetReadOnly(EnumReadOnlyReason reason);
    bool IsReadOnly() const { return m_readOnlyReason != EnumReadOnlyReason::None; }
    // What a writer of project files says when it is reached in a read-only
    // project all the same: "此工程以只读方式打开，不能写入工程的文件".
    static constexpr unsigned k_nMsgReadOnly = 64623;
    EnumReadOnlyReason GetReadOnlyReason() const { return m_readOnlyReason; }
    // Whether this program can write the project's folder and the folders
    // of its files ("POUS", "DATA"); asked when the project is opened.
    bool IsFolderWritable() const;
    // A project open read-only because another IDE had it: takes the lock
    // when that IDE has gone meanwhile (killed, crashed). True when the lock
    // is this centre's now; the caller then makes the project writable, or
    // gives the lock back (UnlockProjectFile) and it stays read-only.
    bool TakeLockOfGoneHolder();

    const std::string& GetLastError() const { return m_strLastError; }

    // 11 for an LCD screen's file name ("LcdWnd<n>.LSC"), 12 for the LCD
    // configuration's ("LcdCfg.LSC"), -1 otherwise; ASCII case ignored.
    static int LcdFileTypeOfName(const std::string& fileName);

    // The current time as entries store it (the time source's, or local time).
    std::string Now() const;

private:
    // Takes the file on disk as the one the centre holds.
    void holdFile();
    bool writeProjectFile();
    std::string FreeMonitorCaption() const;
    int FreeScreenNumber() const;
    structFileProp* Find(int id);
    const structFileProp* Find(int id) const;
    bool Fail(std::string why);
    // False (with the reason) when no id is left for a new entry.
    bool FileIDLeft();
    static void CountUp(int& counter);

    int m_nDefaultEditor = 0;
    std::string m_strDescription;
    std::string m_strPLCModel;
    std::string m_strCPUVersion;
    int m_nCapability = 0;
    int m_nNextFileID = 1;
    int m_nSubCounter = 0;
    int m_nIntCounter = 0;
    std::string m_strProjectFilePath;
    bool m_bModified = false;
    std::string m_strModelLibraryPath;
    std::string m_strStoredHardwareFile;
    FilePropList m_FileList;
    CProjectLock m_lock;
    EnumProjectLock m_lockState = EnumProjectLock::Unavailable;
    EnumReadOnlyReason m_readOnlyReason = EnumReadOnlyReason::None;
    CProjectFolderGuard m_folderGuard;
    std::string m_strPassword;
    // The path of the project file as last read or written (the file's state is the held-files book's).
    std::string m_strHeldPath;
    // The state of the file last asked about by CheckProjectFile.
    std::optional<platform::structFileStamp> m_askedStamp;

    CDCenter* m_pDCenter = nullptr;
    IHWLexer* m_pHWLexer = nullptr;
    std::function<bool()> m_fnDocumentsModified;
    std::function<std::string()> m_fnNow;
    std::string m_strLastError;
};
