#include "WindowListDlg.h"

#include "CommandTable.h"
#include "MainFrame.h"

#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QList<CChildFrame*> chosenChildren(const QListWidget& list, const QList<CChildFrame*>& children)
{
    QList<CChildFrame*> chosen;
    for (QListWidgetItem* item : list.selectedItems()) {
        const int index = item->data(Qt::UserRole).toInt();
        if (index >= 0 && index < children.size()) chosen.push_back(children[index]);
    }
    return chosen;
}

} // namespace

CWindowListDlg::CWindowListDlg(CMainFrame& frame) : QDialog(&frame), m_frame(frame)
{
    setObjectName("WindowListDlg");
    setWindowTitle(QString::fromStdString(g_fCommandTip(32823)));
    m_pList = new QListWidget(this);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pActivate = new QPushButton(QString::fromUtf8("激活"), this);
    m_pSave = new QPushButton(QString::fromUtf8("保存"), this);
    m_pClose = new QPushButton(QString::fromUtf8("关闭窗口"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pActivate, m_pSave, m_pClose}) buttons->addWidget(button);
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->addWidget(box);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pActivate, &QPushButton::clicked, this, &CWindowListDlg::activateChosen);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CWindowListDlg::activateChosen);
    connect(m_pSave, &QPushButton::clicked, this, &CWindowListDlg::saveChosen);
    connect(m_pClose, &QPushButton::clicked, this, &CWindowListDlg::closeChosen);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CWindowListDlg::updateButtons);
    resize(460, 300);
    Fill();
}

void CWindowListDlg::Fill()
{
    m_pList->clear();
    const QList<CChildFrame*> children = m_frame.Children();
    for (int i = 0; i < children.size(); ++i) {
        auto* item = new QListWidgetItem(children[i]->windowTitle(), m_pList);
        item->setData(Qt::UserRole, i);
        if (children[i] == m_frame.ActiveChild()) item->setSelected(true);
    }
    updateButtons();
}

void CWindowListDlg::updateButtons()
{
    const QList<CChildFrame*> chosen = chosenChildren(*m_pList, m_frame.Children());
    m_pActivate->setEnabled(chosen.size() == 1);
    bool modified = false;
    for (CChildFrame* child : chosen)
        if (child->GetActiveDocument() && child->GetActiveDocument()->IsModified()) modified = true;
    m_pSave->setEnabled(modified);
    m_pClose->setEnabled(!chosen.isEmpty());
}

void CWindowListDlg::activateChosen()
{
    const QList<CChildFrame*> chosen = chosenChildren(*m_pList, m_frame.Children());
    if (chosen.size() != 1) return;
    m_frame.MdiArea()->setActiveSubWindow(chosen.front());
    accept();
}

void CWindowListDlg::saveChosen()
{
    for (CChildFrame* child : chosenChildren(*m_pList, m_frame.Children())) {
        child->SaveModifiedDocument();
        child->RefreshViews();
    }
    Fill();
}

void CWindowListDlg::closeChosen()
{
    for (CChildFrame* child : chosenChildren(*m_pList, m_frame.Children()))
        m_frame.CloseChildAsking(child);
    Fill();
}
