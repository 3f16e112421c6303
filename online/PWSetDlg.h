#pragma once
// The password entry dialog "密码校验" (view over CPWSet).

#include <QDialog>

#include "online/PWSet.h"

class QLineEdit;

class CPWSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPWSetDlg(const std::string& operation, QWidget* parent = nullptr);
    // The text entered (after OK).
    std::string GetText() const { return m_logic.GetText(); }
    QLineEdit* Edit() const { return m_pEdit; }

    // A runner that shows this dialog over parent.
    static PasswordEntryRunner Runner(QWidget* parent);

private:
    CPWSet m_logic;
    QLineEdit* m_pEdit;
};
