#pragma once
// Program library files (".EXP"): a project's subroutines and interrupt
// programs written one per file into a library folder, and read from there
// into another project. Plain logic over the project centre: the export and
// import dialogs show its rows and call its passes; what belongs to windows
// goes through ILibraryHost, messages and questions through the prompter.
//
// A library file is outside input when it is imported: its size is bounded,
// every read is checked by the data objects, and nothing of its content
// names a path (the program lands under the name the user confirms, and only
// a valid subroutine name is taken).

#include "model/FileProp.h"

#include <string>
#include <vector>

class CProjCenter;

// Message ids of the dialogs.
constexpr unsigned k_nMsgExportNameInvalid = 62930;
constexpr unsigned k_nMsgExportFailed = 62931;
constexpr unsigned k_nMsgExportNothingChosen = 62932;
constexpr unsigned k_nMsgExportOverwrite = 62933;
constexpr unsigned k_nMsgExportSummary = 62823;
constexpr unsigned k_nMsgImportSummary = 62822;
constexpr unsigned k_nMsgImportNothingChosen = 62983;
constexpr unsigned k_nMsgImportNameInvalid = 62984;
constexpr unsigned k_nMsgImportUnknownType = 62985;
constexpr unsigned k_nMsgImportReplace = 62986;
constexpr unsigned k_nMsgImportDamaged = 62987;
constexpr unsigned k_nMsgImportWriteFailed = 62988;
constexpr unsigned k_nMsgImportNoUnitFree = 62989;
constexpr unsigned k_nMsgImportNameEdited = 62990;
// Header texts of the two lists ("选择|程序名|程序类型|导出程序名|程序说明").
constexpr unsigned k_nExportListHeader = 62927;
constexpr unsigned k_nImportListHeader = 62982;

// The setting that holds the library folder of both dialogs.
constexpr const char* k_strLibraryFolderSetting = "DefaultExportPath";
constexpr const char* k_strLibraryExtension = ".EXP";
// Library files larger than this are not read.
constexpr unsigned long long k_nMaxLibraryFileBytes = 64ull << 20;
// The longest import name.
constexpr int k_nMaxImportNameLength = 20;

// Columns of both lists.
enum EnumLibraryColumn { k_nColChoose = 0, k_nColProgram, k_nColKind, k_nColTarget, k_nColDescription };

// The library folder, always ending with a separator. When the setting is
// empty it becomes the "lib" folder of the user's data folder, and is stored.
std::string g_fLibraryFolder();
// Stores the folder (a separator is added when missing) and returns it.
std::string g_fSetLibraryFolder(const std::string& folder);
// "用户子程序" or "中断子程序".
std::string g_fProgramKindText(int progType);
// Trimmed on both sides, 1 to 20 characters and a valid subroutine name.
bool g_fIsValidImportName(const std::string& name);

// One row of either list (row r of the dialog's grid is element r - 1).
struct structLibraryRow {
    bool bChecked = false;
    std::string strProgram;      // program name: the caption, or the library file's title
    std::string strKind;         // the kind text
    std::string strTarget;       // the name under which the program is exported or imported
    std::string strDescription;
    bool bTargetMarked = false;  // import: the name is not a valid import name
    std::string strLibraryFile;  // import: the library file's name in the folder
    structFileProp entry;        // export: the project's entry; import: an entry made from the file
};

// What a pass did: rows checked, done and failed.
struct structLibraryPass {
    int nChecked = 0;
    int nDone = 0;
    int nFailed = 0;
};

class ILibraryHost {
public:
    virtual ~ILibraryHost() = default;
    virtual bool IsFileWindowOpen(int fileId) = 0;
    virtual void CloseFileWindow(int fileId) = 0;
    virtual void OpenFileByID(int fileId) = 0;
    virtual bool SaveCurrentProject() = 0;
    virtual void RefreshWorkspaceBars() = 0;
    // Makes a cell of the list current and gives the list the focus (the row that failed).
    virtual void ShowRowCell(int row, int column) = 0;
};

class CProgramExport {
public:
    CProgramExport(const CProjCenter& project, ILibraryHost& host);

    void SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return m_strFolder; }
    // One row per subroutine and interrupt program of the project, in project order.
    void FillList();
    std::vector<structLibraryRow>& Rows() { return m_rows; }

    // Exports the checked rows, each under its export name; done rows are unchecked.
    structLibraryPass Export();
    // Writes one program into a library file; false on a refused overwrite or any failure.
    bool ExportProgram(const structFileProp& entry, const std::string& path, const std::string& description);

private:
    const CProjCenter& m_project;
    ILibraryHost& m_host;
    std::string m_strFolder;
    std::vector<structLibraryRow> m_rows;
};

class CProgramImport {
public:
    CProgramImport(CProjCenter& project, ILibraryHost& host);

    void SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return m_strFolder; }
    // One row per readable library file of the folder that holds a subroutine
    // or an interrupt program of this system, in the order of their names.
    void FillList();
    std::vector<structLibraryRow>& Rows() { return m_rows; }

    // After the user edited the import name of a row (1-based): a valid name
    // loses its mark; an invalid one is marked and reported. True when valid.
    bool CheckEditedName(int row);
    // Imports the checked rows into the project's "POUS" folder.
    structLibraryPass Import();
    // Imports one row (1-based); false when it failed (reported).
    bool ImportProgram(int row);

private:
    bool replaceEntry(const structFileProp& existing, structFileProp incoming);

    CProjCenter& m_project;
    ILibraryHost& m_host;
    std::string m_strFolder;
    std::vector<structLibraryRow> m_rows;
};
