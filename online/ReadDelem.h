#pragma once
// CReadDelem (dialog 113, "备份D元件"): the file name and the first and last
// D register of a ".dval" backup, over CReadDelemLogic. OK reads the
// registers and writes the file; the dialog stays open when that failed.

#include "online/ReadDelemLogic.h"

#include <QDialog>

class QLineEdit;

class CReadDelem : public QDialog {
    Q_OBJECT
public:
    explicit CReadDelem(IHWLexer* hardware, QWidget* parent = nullptr);

    CReadDelemLogic& Logic() { return m_logic; }
    QLineEdit* FileEdit() const { return m_pFile; }   // 1052
    QLineEdit* StartEdit() const { return m_pStart; } // 1055
    QLineEdit* EndEdit() const { return m_pEnd; }     // 1492

public slots:
    void accept() override;

private:
    CReadDelemLogic m_logic;
    QLineEdit* m_pFile = nullptr;
    QLineEdit* m_pStart = nullptr;
    QLineEdit* m_pEnd = nullptr;
};
