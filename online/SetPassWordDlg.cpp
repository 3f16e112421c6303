/*
 * Builds the password dialog and passes its typed texts to the logic object, which does the
 * checking and sending. The outcome that comes back decides whether the dialog closes or which
 * edit gets the focus.
 */
#include "SetPassWordDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// The edits start without a parent; adding them to the form hands them to the group box, and the
// group goes to the dialog through the outer layout, so Qt deletes them with the dialog.
CSetPassWordDlg::CSetPassWordDlg(EnumPasswordKind kind, QWidget* parent)
    : QDialog(parent), m_logic(kind), m_pOld(new QLineEdit), m_pNew(new QLineEdit), m_pConfirm(new QLineEdit)
{
    setWindowTitle(QString::fromStdString(m_logic.Title()));
    auto* group = new QGroupBox(QString::fromUtf8("输入密码"));
    auto* form = new QFormLayout(group);
    for (QLineEdit* edit : {m_pOld, m_pNew, m_pConfirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(CSetPassWord::k_nMaxLength);
    }
    form->addRow(QString::fromUtf8("旧密码："), m_pOld);
    form->addRow(QString::fromUtf8("新密码："), m_pNew);
    form->addRow(QString::fromUtf8("确认密码："), m_pConfirm);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The OK button goes to OnOK and not straight to accept, so a refused password can keep the
    // dialog open. Cancel closes it without reaching the logic.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetPassWordDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CSetPassWordDlg::OnOK()
{
    auto outcome = m_logic.OnOK(m_pOld->text().toStdString(), m_pNew->text().toStdString(),
                                m_pConfirm->text().toStdString());
    // accept() also follows a command that failed, so the dialog's result code does not tell
    // whether the password was changed.
    if (outcome.bClose) {
        accept();
        return;
    }
    if (outcome.nFocus == CSetPassWord::EnumField::New) m_pNew->setFocus();
    if (outcome.nFocus == CSetPassWord::EnumField::Confirm) m_pConfirm->setFocus();
}
