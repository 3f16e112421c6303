#pragma once
// CWorkSpaceTreeCtrl: the project tree's logic. It holds the tree as plain
// nodes (text, image, item data, children), builds the fixed skeleton from
// the project's model, follows the project's file list and global variable
// tables, and runs the commands of the tree's context menus: open, delete,
// add, rename in place, properties, encryption, with their enabled states.
// It never reads files: the application, the project centre and the frame
// (IProjectTreeHost, the application's document host) do the work. The Qt
// tree widget is a thin view over it (WorkspaceBar.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTarvikApp;
class CFilePropSet;
class CLCDFilePropDlg;
struct structFileProp;

// What the tree needs of the main frame beyond the document host: the
// windows of other subsystems and the dialogs it runs. Defaults do nothing.
class IProjectTreeHost {
public:
    virtual ~IProjectTreeHost() = default;
    virtual void OpenGlobalTable(int /*fileType*/, int /*tableId*/, const std::string& /*name*/) {}
    virtual void RenameGlobalTableWindow(int /*tableId*/, const std::string& /*name*/) {}
    virtual void CloseGlobalTableWindow(int /*tableId*/) {}
    virtual void ShowLcdConfig(const std::string& /*path*/) {}
    virtual void OpenCommConfigDlg() {}
    virtual void ChangeProjectPLCType() {}
    virtual void UpdateRenamedProgram(int /*fileId*/, const std::string& /*path*/) {}
    // The instruction wizards this project may use, and running one (true when program units were made).
    virtual std::vector<std::string> WizardNames() { return {}; }
    virtual bool RunWizard(const std::string& /*name*/) { return false; }
    // Modifies a wizard-made unit through its wizard; true when it was changed.
    virtual bool ModifyWizardUnit(const std::string& /*caption*/, const std::string& /*path*/, int /*fileId*/)
    {
        return false;
    }
    // Modal dialogs; true on OK.
    virtual bool RunFilePropSet(CFilePropSet& /*dialog*/) { return false; }
    virtual bool RunLCDFileProp(CLCDFilePropDlg& /*dialog*/) { return false; }
    // The program encryption dialog over a program path; allPrograms tells
    // that it worked on every program of the project.
    virtual bool RunCryptSet(const std::string& /*path*/, bool /*encrypt*/, bool& /*allPrograms*/) { return false; }
    virtual bool RunProjectPassword(std::string& /*password*/) { return false; }
    // A new screen number of an open LCD screen window.
    virtual void SetLcdScreenNumber(int /*fileId*/, int /*number*/) {}
};

// Command ids of the tree's context menus.
namespace treecmd {
constexpr int ID_OPEN = 32920;
constexpr int ID_INSERT_SUBROUTINE = 32921;
constexpr int ID_INSERT_INTERRUPT = 32922;
constexpr int ID_DELETE = 32923;
constexpr int ID_PROPERTIES = 32925;
constexpr int ID_INSERT_MONITOR = 33072;
constexpr int ID_RENAME = 33073;
constexpr int ID_CRYPT = 33086;
constexpr int ID_NEW_SCREEN = 33143;
constexpr int ID_INSERT_GVT = 33145;
constexpr int ID_OPEN_GVT = 33146;
constexpr int ID_DELETE_GVT = 33147;
constexpr int ID_RENAME_GVT = 33148;
constexpr int ID_CLOSE_PROJECT = 32860;
constexpr int ID_SAVE_PROJECT = 32861;
constexpr int ID_SAVE_PROJECT_AS = 32862;
constexpr int ID_PROJECT_PASSWORD = 33126;
} // namespace treecmd

struct structTreeNode {
    std::string strText;
    int nImage = 0;
    int nData = -1;
    bool bExpanded = false;
    structTreeNode* pParent = nullptr;
    std::vector<std::unique_ptr<structTreeNode>> children;

    structTreeNode* Append(std::string text, int image, int data);
    structTreeNode* InsertFirst(std::string text, int image, int data);
    int IndexOf(const structTreeNode* child) const;
};

// One context menu: its resource id and its items (0 a separator).
struct structTreeMenu {
    int nMenuId = 0;
    std::vector<int> items;
};

class CWorkSpaceTreeCtrl {
public:
    // The fixed nodes.
    enum EnumNode {
        k_nRoot, k_nPrograms, k_nGVT, k_nMonitor, k_nWizards, k_nComm, k_nDataBlock, k_nSysBlock,
        k_nXRefGroup, k_nXRefTable, k_nUsage, k_nLcdSettings, k_nScreens, k_nSysSettings, k_nNodeCount
    };
    // Images of the strip.
    enum EnumImage {
        k_nImgProject = 0, k_nImgPrograms = 1, k_nImgMain = 2, k_nImgSub = 3, k_nImgInt = 5, k_nImgGVTNode = 6,
        k_nImgMonitorNode = 7, k_nImgMonitor = 8, k_nImgDataBlock = 10, k_nImgSysBlock = 11, k_nImgXRefGroup = 12,
        k_nImgXRef = 13, k_nImgCrypted = 16, k_nImgPage = 17, k_nImgWizards = 18, k_nImgWizard = 19,
        k_nImgComm = 20, k_nImgLcd = 21, k_nImgScreen = 22, k_nImgLcdConfig = 23
    };
    static constexpr int k_nMaxTables = 8;
    static constexpr int k_nMaxLabel = 128;

    explicit CWorkSpaceTreeCtrl(CTarvikApp& app, IProjectTreeHost* host = nullptr);

    // ---- the bar's operations ----
    // Builds the skeleton when it is not built, then follows the project.
    void RefreshTree();
    // Empties the tree; the next refresh builds the skeleton again.
    void ClearTree();
    bool IsSkeletonBuilt() const { return m_bSkeletonBuilt; }

    bool BuildSkeleton();
    void SyncWithProject();
    void FillFromFileList();
    void PruneItems();
    void SortPrograms();
    structTreeNode* FindFileItem(int fileId);

    structTreeNode* Root() const { return m_pRoot.get(); }
    structTreeNode* Node(EnumNode node) const { return m_nodes[node]; }
    // Bumped whenever the shape or a text changes (the view rebuilds then).
    unsigned Revision() const { return m_nRevision; }

    // ---- selection and commands ----
    structTreeNode* Selected() const { return m_pSelected; }
    void Select(structTreeNode* node) { m_pSelected = node; }
    // The context menu for the selected item; nMenuId 0 when none is shown.
    structTreeMenu ContextMenu() const;
    bool IsEnabled(int commandId) const;
    // Runs a command of the menus (also when disabled: the caller checks).
    void OnCommand(int commandId);
    // Double-click: open, then the editor gets the focus.
    void OnDoubleClick();
    void OnDeleteKey() { OnCommand(treecmd::ID_DELETE); }

    void OnOpen();
    void OnDelete();
    void OnDeleteTable();
    void OnAddSubroutine();
    void OnAddInterrupt();
    void OnAddMonitorTable();
    void OnAddScreen();
    void OnAddTable();
    void OnProperties();
    void OnCrypt();

    // Rename in place: BeginRename gives the text the edit field starts
    // with (false when nothing can be renamed); EndRename takes the edited
    // text, or nothing when the edit was cancelled. It returns true when
    // the edit is over, false when the name was refused and editing must
    // start again on the item.
    bool BeginRename(std::string& text);
    bool EndRename(const std::string* newText);
    bool IsLabelEditing() const { return m_bLabelEdit; }

    // The image of a program entry.
    static int ProgramImage(const structFileProp& entry);

private:
    bool isChildOf(const structTreeNode* node, EnumNode parent) const;
    bool isFixed(const structTreeNode* node) const;
    bool selectedEntry(structFileProp& entry) const;
    bool busy() const;
    bool pending() const;
    bool monitoringOrModify() const;
    bool isLcdModel() const;
    void touch() { ++m_nRevision; }
    void setText(structTreeNode* node, const std::string& text);
    void deleteChildIf(structTreeNode* parent, const std::function<bool(const structTreeNode&)>& test);
    std::string globalTablePath() const;
    bool renameFile(const std::string& oldPath, const std::string& newPath, std::string& why) const;

    CTarvikApp& m_app;
    IProjectTreeHost* m_pHost;
    IProjectTreeHost m_noHost;
    std::unique_ptr<structTreeNode> m_pRoot;
    structTreeNode* m_nodes[k_nNodeCount] = {};
    structTreeNode* m_pSelected = nullptr;
    bool m_bSkeletonBuilt = false;
    bool m_bLabelEdit = false;
    std::string m_strOldLabel;
    unsigned m_nRevision = 0;
};
