#include "wizards/host/ZhiLingSet.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "wizards/guide/GuideFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CZhiLingSet::CZhiLingSet(platform::IPrompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QString::fromUtf8("指令向导"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8(
        "该指令向导会指导您简单快速的生成复杂的指令，该向导将会为您要生成的指令提供一些必须的选项，"
        "您只要根据该向导填写必须的参数，完成后，向导将为所选配置生成指令的程序代码。"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QString::fromUtf8("以下是向导支持的指令公式列表，请您选择您想要配置的指令公式")));
    m_pList = new QListWidget;
    m_pList->setObjectName("list1236");
    m_pList->setSortingEnabled(true);
    layout->addWidget(m_pList);
    m_pSelection = new QLabel;
    m_pSelection->setObjectName("text1237");
    layout->addWidget(m_pSelection);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pNext = new QPushButton(QString::fromUtf8("下一步"));
    auto* cancel = new QPushButton(QString::fromUtf8("取消"));
    buttons->addWidget(m_pNext);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CZhiLingSet::OnSelectionChanged);
    connect(m_pNext, &QPushButton::clicked, this, &CZhiLingSet::OnNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CZhiLingSet::SetGuideList(const std::vector<std::string>& names)
{
    m_pList->clear();
    for (const std::string& name : names) m_pList->addItem(QString::fromStdString(name));
}

void CZhiLingSet::OnSelectionChanged()
{
    QListWidgetItem* item = m_pList->currentItem();
    if (!item) return;
    m_pSelection->setText(QString::fromStdString(
        g_fGuideFormat(g_fLoadString(62791).c_str(), item->text().toStdString().c_str())));
}

void CZhiLingSet::OnNext()
{
    QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) {
        m_strName.clear();
        m_prompter.Inform(g_fLoadString(62722));
        return;
    }
    m_strName = selected.front()->text().toStdString();
    accept();
}

bool CZhiLingSet::Choose(platform::IPrompter& prompter, const std::vector<std::string>& names, std::string& chosen,
                         QWidget* parent)
{
    CZhiLingSet dialog(prompter, parent);
    dialog.SetGuideList(names);
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.GetGuideName();
    return true;
}
