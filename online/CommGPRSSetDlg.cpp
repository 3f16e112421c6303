/*
 * Puts a CCommGPRSSet on screen and carries the user's choices back to it. The constructor runs
 * Init() itself, since the port list and indexes must exist before the combo boxes are filled.
 * Nothing is copied back until OK, so Cancel leaves the logic's fields as Init() set them. The
 * logic object is borrowed and must outlive the dialog.
 */
#include "online/CommGPRSSetDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCommGPRSSetDlg::CCommGPRSSetDlg(CCommGPRSSet& logic, QWidget* parent) : QDialog(parent), m_logic(logic)
{
    setObjectName("CommGPRSSetDlg");
    setWindowTitle(QString::fromUtf8("串口配置"));
    m_logic.Init();
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QString::fromUtf8("串口设置"), this);
    auto* form = new QFormLayout(group);
    m_pPort = new QComboBox(group);
    m_pPort->setObjectName("Port"); // 1046
    // Items keep the order of Entries(), because accept() hands the bare combo index back as an
    // index into that list.
    for (const auto& entry : m_logic.Ports().Entries()) m_pPort->addItem(QString::fromStdString(entry.strText));
    // Adding the first item to an empty combo box selects it; setting -1 here clears that when the
    // record's port is not in the list.
    m_pPort->setCurrentIndex(m_logic.m_nPortIndex);
    form->addRow(QString::fromUtf8("串口号:"), m_pPort);
    m_pType = new QComboBox(group);
    m_pType->setObjectName("PLCType"); // 1045
    for (const auto& type : CCommGPRSSet::k_aPLCTypes) m_pType->addItem(QString::fromStdString(type));
    m_pType->setCurrentIndex(m_logic.m_nPLCTypeIndex);
    form->addRow(QString::fromUtf8("PLC类型:"), m_pType);
    m_pPassword = new QLineEdit(QString::fromStdString(m_logic.m_strPassword), group);
    m_pPassword->setObjectName("Password"); // 1052
    // This also cuts a longer initial password to 8 characters. A shorter one can still be typed
    // and is refused by CheckPassword().
    m_pPassword->setMaxLength(8);
    form->addRow(QString::fromUtf8("配置密码:"), m_pPassword);
    form->addRow(new QLabel(QString::fromUtf8("(8位数字)"), group));
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CCommGPRSSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCommGPRSSetDlg::reject);
    layout->addWidget(buttons);
}

void CCommGPRSSetDlg::accept()
{
    // All three fields must be copied before OnOK(), which works on the logic's members and not on
    // the widgets.
    m_logic.m_nPortIndex = m_pPort->currentIndex();
    m_logic.m_nPLCTypeIndex = m_pType->currentIndex();
    m_logic.m_strPassword = m_pPassword->text().toStdString();
    if (m_logic.OnOK() == CCommGPRSSet::EnumEnd::Ok) {
        QDialog::accept();
        return;
    }
    // The dialog is staying open; the cursor moves to the password only when the logic names that
    // field.
    if (m_logic.FocusField() == CCommGPRSSet::k_nPasswordId) {
        m_pPassword->setFocus();
        m_pPassword->selectAll();
    }
}
