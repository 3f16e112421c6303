#pragma once
// The upload options dialog "上载选项" (view over CUpLoadDlg): program,
// system block and data block, the Upload button (with the upload password
// check) and "关闭". Enter does nothing.

#include <QDialog>
#include <functional>

#include "online/UpLoadDlg.h"

class QCheckBox;
class QPushButton;

class CUpLoadDlgView : public QDialog {
    Q_OBJECT
public:
    CUpLoadDlgView(CUpLoadDlg& logic, QWidget* parent = nullptr);

    QCheckBox* ProgramBox() const { return m_pProgram; }
    QCheckBox* SystemBlockBox() const { return m_pSystemBlock; }
    QCheckBox* DataBlockBox() const { return m_pDataBlock; }
    QPushButton* UploadButton() const { return m_pUpload; }

    // A runner that shows this dialog over parent (1 IDOK, 2 IDCANCEL).
    static std::function<int(CUpLoadDlg&)> Runner(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_();
    CUpLoadDlg& m_logic;
    QCheckBox *m_pProgram, *m_pSystemBlock, *m_pDataBlock;
    QPushButton* m_pUpload;
};
