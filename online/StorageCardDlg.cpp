/*
 * Two storage card dialogs: one transfers or clears selected data, the other sets a card password.
 * Both only gather what the user entered, hand it with the online frame to their logic class, and
 * close when that returns true. On false they stay open with the input intact.
 */
#include "StorageCardDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSDCardSet::CSDCardSet(IOnlineFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setObjectName("SDCardSet");
    setWindowTitle(QString::fromUtf8("存储卡"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QString::fromUtf8("传送对象"), this);
    auto* boxes = new QVBoxLayout(group);
    m_pProgram = new QCheckBox(QString::fromUtf8("用户程序"), group);
    m_pGVT = new QCheckBox(QString::fromUtf8("全局变量表"), group);
    m_pSysBlock = new QCheckBox(QString::fromUtf8("系统块"), group);
    m_pDataBlock = new QCheckBox(QString::fromUtf8("数据块"), group);
    for (QCheckBox* box : {m_pProgram, m_pGVT, m_pSysBlock, m_pDataBlock}) boxes->addWidget(box);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    // Pairs each caption with its action so that one loop builds and connects the three buttons.
    struct Button { const char* text; CSDCardSetLogic::EnumAction action; };
    for (const Button& b : {Button{"PLC->存储卡", CSDCardSetLogic::EnumAction::PlcToCard},
                            Button{"存储卡->PLC", CSDCardSetLogic::EnumAction::CardToPlc},
                            Button{"清除", CSDCardSetLogic::EnumAction::Clear}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setAutoDefault(false); // Enter does nothing here
        // The lambda runs long after the loop's temporary list is gone, so it captures a copy of
        // the action and not the reference b.
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void CSDCardSet::Run(CSDCardSetLogic::EnumAction action)
{
    // A fresh logic object is filled from the boxes at each click, so nothing carries over from an
    // earlier attempt.
    CSDCardSetLogic logic;
    logic.m_bProgram = m_pProgram->isChecked();
    logic.m_bGVT = m_pGVT->isChecked();
    logic.m_bSysBlock = m_pSysBlock->isChecked();
    logic.m_bDataBlock = m_pDataBlock->isChecked();
    // Override cursors form a stack in Qt, so this call needs its matching restore before the
    // function leaves, whether the run succeeded or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = logic.Run(m_frame, action);
    QApplication::restoreOverrideCursor();
    // After a failure or an empty selection the dialog stays open with its ticks, ready for
    // another try.
    if (ok) done(1);
}

CCardPswSet::CCardPswSet(int kind, IOnlineFrame& frame, QWidget* parent) : QDialog(parent), m_logic(kind), m_frame(frame)
{
    setObjectName("CardPswSet");
    setWindowTitle(QString::fromUtf8(m_logic.Title()));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QString::fromUtf8("输入密码"), this);
    auto* form = new QFormLayout(group);
    m_pNew = new QLineEdit(group);
    m_pConfirm = new QLineEdit(group);
    for (QLineEdit* edit : {m_pNew, m_pConfirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(8);
    }
    form->addRow(QString::fromUtf8("密码："), m_pNew);
    form->addRow(QString::fromUtf8("确认密码："), m_pConfirm);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    // accept is the override below, so the OK button runs the checks before anything closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CCardPswSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCardPswSet::reject);
    layout->addWidget(buttons);
}

void CCardPswSet::accept()
{
    CCardPswSetLogic::EnumField field = CCardPswSetLogic::EnumField::None;
    if (m_logic.OnOK(m_frame, m_pNew->text().toStdString(), m_pConfirm->text().toStdString(), field)) {
        // The base version is named explicitly; a plain accept() would call this override again
        // without end.
        QDialog::accept();
        return;
    }
    // The logic returns false only after a failed check, which names either Password or Confirm,
    // so whatever is not Confirm means the first edit.
    QLineEdit* edit = field == CCardPswSetLogic::EnumField::Confirm ? m_pConfirm : m_pNew;
    edit->setFocus();
}
