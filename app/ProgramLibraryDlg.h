#pragma once
// The program export dialog ("程序导出") and the program import dialog
// ("程序导入"): the library folder with its "…" button, one list row per
// program with a check box, the export or import button and "关闭窗口".
// Thin views over CProgramExport and CProgramImport; what belongs to the
// frame's windows goes through the ILibraryHost the frame gives them.

#include "project/ProgramLibrary.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTableWidget;
class CProjCenter;

class CLibraryPrgDlg : public QDialog, public ILibraryHost {
    Q_OBJECT
public:
    QTableWidget* Grid() const { return m_pGrid; }
    const std::string& Folder() const { return m_strFolder; }
    // Picks another library folder (the "…" button).
    void OnBrowse();
    // Runs the export or import of the checked rows (the dialog's action button).
    virtual void RunPass() = 0;

    bool IsFileWindowOpen(int fileId) override { return m_frame.IsFileWindowOpen(fileId); }
    void CloseFileWindow(int fileId) override { m_frame.CloseFileWindow(fileId); }
    void OpenFileByID(int fileId) override { m_frame.OpenFileByID(fileId); }
    bool SaveCurrentProject() override { return m_frame.SaveCurrentProject(); }
    void RefreshWorkspaceBars() override { m_frame.RefreshWorkspaceBars(); }
    void ShowRowCell(int row, int column) override;

protected:
    CLibraryPrgDlg(ILibraryHost& frame, QWidget* parent, bool exporting);
    // Shows the rows (row r of the grid is element r - 1).
    void ShowRows(const std::vector<structLibraryRow>& rows);
    // Takes the check marks and edited texts of the grid into the rows.
    void TakeRows(std::vector<structLibraryRow>& rows) const;
    virtual void FolderChanged() {}
    virtual void CellEdited(int /*row*/, int /*column*/) {}
    void SetFolder(const std::string& folder);
    void MarkTarget(int row, bool marked);

private:
    ILibraryHost& m_frame;
    bool m_bExporting;
    bool m_bFilling = false;
    std::string m_strFolder;
    QLabel* m_pFolderLabel = nullptr;
    QTableWidget* m_pGrid = nullptr;
};

class CExportPrgSet : public CLibraryPrgDlg {
    Q_OBJECT
public:
    CExportPrgSet(const CProjCenter& project, ILibraryHost& frame, QWidget* parent = nullptr);
    void RunPass() override;
    CProgramExport& Logic() { return m_export; }

private:
    CProgramExport m_export;
};

class CImpPrgSet : public CLibraryPrgDlg {
    Q_OBJECT
public:
    CImpPrgSet(CProjCenter& project, ILibraryHost& frame, QWidget* parent = nullptr);
    void RunPass() override;
    CProgramImport& Logic() { return m_import; }

protected:
    void FolderChanged() override;
    void CellEdited(int row, int column) override;

private:
    CProgramImport m_import;
};

class CMainFrame;
// The File menu's "程序文件导出(&U)..." (exporting) and "程序文件导入(&I)...":
// saves the project first and runs the dialog when that worked.
void g_fRunProgramLibraryDlg(CMainFrame& frame, bool exporting);
