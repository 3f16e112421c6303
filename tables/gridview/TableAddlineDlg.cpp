#include "tables/gridview/TableAddlineDlg.h"

#include "docview/EditorHost.h"
#include "platform/Prompter.h"
#include "tables/grid/TableAddline.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CTableAddlineDlg::CTableAddlineDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("添加行"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("请输入添加的行数："), group));
    m_pEdit = new QLineEdit(QString::number(CTableAddline::k_nDefault), group);
    m_pEdit->setObjectName(QStringLiteral("1543"));
    m_pEdit->selectAll();
    groupLayout->addWidget(m_pEdit);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pOk = new QPushButton(QStringLiteral("确定"), this);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &CTableAddlineDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTableAddlineDlg::reject);
}

void CTableAddlineDlg::accept()
{
    int count = 0;
    std::string message;
    if (!CTableAddline::Check(m_pEdit->text().toStdString(), count, message)) {
        platform::IPrompter& prompter = g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
        prompter.Message(message, platform::EnumPromptIcon::Warning);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    m_nCount = count;
    QDialog::accept();
}
