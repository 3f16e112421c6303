#pragma once
// The operation-box download options dialog (view over CDownLoadBox).

#include <QDialog>

#include <functional>

#include "online/DownLoadBox.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

class CDownLoadBoxDlg : public QDialog {
    Q_OBJECT
public:
    CDownLoadBoxDlg(CDownLoadBox& logic, QWidget* parent = nullptr);

    QCheckBox* ProgramBox() const { return m_pProgram; }
    QCheckBox* SystemBlockBox() const { return m_pSystemBlock; }
    QCheckBox* DataBlockBox() const { return m_pDataBlock; }
    QCheckBox* GVTBox() const { return m_pGVT; }
    // Upload permission: "允许" (index 0), "禁止" (1).
    QRadioButton* AllowButton() const { return m_pAllow; }
    QRadioButton* ForbidButton() const { return m_pForbid; }
    // Clearing: "否" (index 0), "是" (1).
    QRadioButton* ClearNoButton() const { return m_pClearNo; }
    QRadioButton* ClearYesButton() const { return m_pClearYes; }
    QPushButton* DownloadButton() const { return m_pDownload; }

    // A runner that shows this dialog over parent.
    static std::function<int(CDownLoadBox&)> Runner(QWidget* parent);

private:
    void show_();
    void read();
    CDownLoadBox& m_logic;
    QCheckBox *m_pProgram, *m_pSystemBlock, *m_pDataBlock, *m_pGVT;
    QRadioButton *m_pAllow, *m_pForbid, *m_pClearNo, *m_pClearYes;
    QButtonGroup *m_pUploadGroup, *m_pClearGroup;
    QPushButton* m_pDownload;
};
