#pragma once
// The set-password dialog (view over CSetPassWord): old, new and
// confirmation edits, characters hidden, at most 8 each.

#include <QDialog>

#include "online/SetPassWord.h"

class QLineEdit;

class CSetPassWordDlg : public QDialog {
    Q_OBJECT
public:
    CSetPassWordDlg(EnumPasswordKind kind, QWidget* parent = nullptr);
    QLineEdit* OldEdit() const { return m_pOld; }
    QLineEdit* NewEdit() const { return m_pNew; }
    QLineEdit* ConfirmEdit() const { return m_pConfirm; }
    // The OK button.
    void OnOK();

private:
    CSetPassWord m_logic;
    QLineEdit* m_pOld;
    QLineEdit* m_pNew;
    QLineEdit* m_pConfirm;
};
