#pragma once
// CWorkspaceBar: the project tree pane, a thin Qt view over
// CWorkSpaceTreeCtrl. It mirrors the logic's nodes into a QTreeWidget,
// shows the context menu the logic chooses with its enabled states, and
// passes double-clicks, the Delete key and in-place renames to the logic.

#include "WorkSpaceTreeCtrl.h"

#include <QDockWidget>
#include <map>

class QTreeWidget;
class QTreeWidgetItem;
class CMainFrame;

class CWorkspaceBar : public QDockWidget, public IProjectTreeHost {
    Q_OBJECT
public:
    CWorkspaceBar(CMainFrame* frame, CTarvikApp& app);
    ~CWorkspaceBar() override;

    void RefreshTree();
    void ClearTree();
    CWorkSpaceTreeCtrl& Logic() { return m_logic; }
    QTreeWidget* Tree() const { return m_pTree; }
    // The widget item of a node (null when not shown).
    QTreeWidgetItem* ItemOf(const structTreeNode* node) const;
    // Builds the context menu for the selected node (the test drives it without exec).
    QMenu* BuildContextMenu(QWidget* parent);
    void StartRename();

    // IProjectTreeHost
    bool RunFilePropSet(CFilePropSet& dialog) override;
    bool RunLCDFileProp(CLCDFilePropDlg& dialog) override;
    void ShowLcdConfig(const std::string& path) override;
    void SetLcdScreenNumber(int fileId, int number) override;
    bool RunCryptSet(const std::string& path, bool encrypt, bool& allPrograms) override;
    bool RunProjectPassword(std::string& password) override;
    void ChangeProjectPLCType() override;
    // The serial configuration: the frame's command 32892.
    void OpenCommConfigDlg() override;
    void UpdateRenamedProgram(int fileId, const std::string& path) override;
    void OpenGlobalTable(int fileType, int tableId, const std::string& name) override;
    std::vector<std::string> WizardNames() override;
    bool RunWizard(const std::string& name) override;
    bool ModifyWizardUnit(const std::string& caption, const std::string& path, int fileId) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void addChildren(QTreeWidgetItem* parent, const structTreeNode& node);
    structTreeNode* nodeOf(QTreeWidgetItem* item) const;

    CMainFrame* m_pFrame;
    CWorkSpaceTreeCtrl m_logic;
    QTreeWidget* m_pTree = nullptr;
    std::map<const structTreeNode*, QTreeWidgetItem*> m_items;
    unsigned m_nShown = ~0u;
    bool m_bRebuilding = false;
};
