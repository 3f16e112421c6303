/*
 * Builds two small input dialogs from one shared layout helper and one shared refusal helper. Each
 * constructor keeps the line edit that the layout helper returns. OK reaches the class's own
 * accept(), which reads that edit, has CPLCControl check the text and stores the result before the
 * dialog closes. A refused entry leaves the stored value as it was, so callers should read it
 * after the dialog was accepted.
 */
#include "BoxDialogs.h"

#include "PLCControl.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The group box with the prompt around the edit, and OK / Cancel under it.
QLineEdit* buildBoxDialog(QDialog& dialog, const char* caption, const std::string& prompt, const QString& initial,
                          QWidget* notes)
{
    dialog.setWindowTitle(QString::fromUtf8(caption));
    auto* group = new QGroupBox(QString::fromStdString(prompt), &dialog);
    group->setObjectName("Prompt");
    auto* inner = new QVBoxLayout(group);
    auto* edit = new QLineEdit(initial, group);
    edit->setObjectName("Value");
    inner->addWidget(edit);
    // The notes widget arrives without a parent; adding it to the group's layout makes the group
    // its owner.
    if (notes) inner->addWidget(notes);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // QDialog::accept is virtual, so this connection runs the override in CBoxCiShu or CBoxName,
    // and with it the check.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return edit;
}

void refuse(QLineEdit* edit, const std::string& text)
{
    platform::g_fPrompter().Warn(text);
    edit->setFocus();
    // With the whole text selected, the next keystroke replaces the refused entry.
    edit->selectAll();
}

} // namespace

CBoxCiShu::CBoxCiShu(const std::string& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName("BoxCiShu");
    // The member initializer has already set m_nCount to 0, so the edit opens with "0".
    m_pEdit = buildBoxDialog(*this, "设置下载次数", prompt, QString::number(m_nCount), nullptr);
}

void CBoxCiShu::accept()
{
    unsigned count = 0;
    if (!CPLCControl::ParseBoxCount(m_pEdit->text().toStdString(), count)) {
        refuse(m_pEdit, "请输入一个在 1 和 65536 之间的整数。");
        // Leaving without calling QDialog::accept() is what keeps the dialog open.
        return;
    }
    m_nCount = count;
    QDialog::accept();
}

CBoxName::CBoxName(const std::string& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName("BoxName");
    auto* notes = new QWidget;
    auto* lines = new QVBoxLayout(notes);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(new QLabel(QString::fromUtf8("注 意："), notes));
    lines->addWidget(new QLabel(QString::fromUtf8("仅支持输入阿拉伯数字 0~9 。"), notes));
    m_pEdit = buildBoxDialog(*this, "设置手持操作盒名称", prompt, QString::fromStdString(m_strName), notes);
}

void CBoxName::accept()
{
    std::string name = m_pEdit->text().toStdString();
    // The check returns 0 for an acceptable name, otherwise the string-table id of the message to
    // show.
    if (const unsigned message = CPLCControl::CheckBoxName(name)) {
        refuse(m_pEdit, g_fLoadString(message));
        return;
    }
    m_strName = name;
    QDialog::accept();
}
