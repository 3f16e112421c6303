/*
 * Edits one comment text in a modal dialog. Each exec loads m_strComment into the field, and OnOK
 * writes the field back only when the length check passes, so a cancelled or refused entry leaves
 * m_strComment as it was.
 */
#include "SFCTransSet.h"

#include "docview/EditorHost.h"
#include "platform/Prompter.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSFCTransSet::CSFCTransSet(QWidget* parent) : QDialog(parent), m_pEdit(new QPlainTextEdit)
{
    setWindowTitle(QString::fromUtf8("请输入转移说明"));
    m_pEdit->setObjectName("1052");
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
    // Goes to OnOK rather than straight to accept, so that the check can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CSFCTransSet::OnInitDialog() { m_pEdit->setPlainText(QString::fromStdString(m_strComment)); }

int CSFCTransSet::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CSFCTransSet::OnOK()
{
    const QString text = m_pEdit->toPlainText();
    // QString::size counts UTF-16 units, not UTF-8 bytes; line breaks count as well.
    if (text.size() > k_nMaxChars) {
        IEditorHost* host = g_fEditorHost();
        platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
        prompter.Message("请输入不超过 " + std::to_string(k_nMaxChars) + " 个字符。", platform::EnumPromptIcon::Warning);
        m_pEdit->setFocus();
        return;
    }
    m_strComment = text.toStdString();
    accept();
}
