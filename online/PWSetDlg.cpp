/*
 * Shows the password entry as a Qt dialog and wraps it as a PasswordEntryRunner. The edit holds
 * the typed text until OK, when it is copied into the CPWSet logic, from which the runner hands it
 * to its caller.
 */
#include "PWSetDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CPWSetDlg::CPWSetDlg(const std::string& operation, QWidget* parent)
    : QDialog(parent), m_logic(operation), m_pEdit(new QLineEdit)
{
    setWindowTitle(QString::fromUtf8(CPWSet::Caption()));
    auto* group = new QGroupBox(QString::fromStdString(m_logic.GroupText()));
    auto* inner = new QVBoxLayout(group);
    m_pEdit->setEchoMode(QLineEdit::Password);
    m_pEdit->setMaxLength(CPWSet::k_nMaxLength);
    inner->addWidget(m_pEdit);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The copy must come before accept(), which ends exec() and lets the runner read GetText.
    // After a cancel the logic's text is still empty.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_logic.SetText(m_pEdit->text().toStdString());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PasswordEntryRunner CPWSetDlg::Runner(QWidget* parent)
{
    // The runner can outlive the parent widget. QPointer turns null when the widget is destroyed,
    // and the dialog then opens without a parent.
    QPointer<QWidget> owner(parent);
    return [owner](const std::string& operation, std::string& text) {
        CPWSetDlg dialog(operation, owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        text = dialog.GetText();
        return true;
    };
}
