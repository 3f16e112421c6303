/*
 * Declares the Qt window for a PLC's download options, used directly or through Runner(), which
 * wraps building and running it into one function.
 */
#pragma once
// The download options dialog (view over CDownLoadSet).

#include <QDialog>

#include "online/DownLoadSet.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

class CDownLoadSetDlg : public QDialog {
    Q_OBJECT
public:
    CDownLoadSetDlg(CDownLoadSet& logic, QWidget* parent = nullptr);

    QCheckBox* ProgramBox() const { return m_pProgram; }
    QCheckBox* SystemBlockBox() const { return m_pSystemBlock; }
    QCheckBox* DataBlockBox() const { return m_pDataBlock; }
    QCheckBox* GVTBox() const { return m_pGVT; }
    QCheckBox* LCDBox() const { return m_pLCD; }
    QPushButton* DownloadButton() const { return m_pDownload; }

    // A runner that shows this dialog over parent.
    static std::function<int(CDownLoadSet&)> Runner(QWidget* parent);

private:
    void show_();
    void read();
    // The caller's object, which must outlive the dialog; the choices are read from it afterwards.
    CDownLoadSet& m_logic;
    // The widgets get Qt parents when they are laid out and are deleted with the dialog.
    QCheckBox *m_pProgram, *m_pSystemBlock, *m_pDataBlock, *m_pGVT, *m_pLCD;
    QRadioButton *m_pAllow, *m_pForbid, *m_pClearYes, *m_pClearNo;
    QGroupBox* m_pClearGroup;
    QPushButton* m_pDownload;
};
