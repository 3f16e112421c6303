#include "commcfg/canopen/CanNetWorkpageView.h"

#include "commcfg/canopen/CanGuardSetDlg.h"
#include "platform/Prompter.h"
#include "tables/gridview/GridTableWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CCanNetWorkpageView::CCanNetWorkpageView(CCanNetWorkpage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QHBoxLayout(this);
    auto* left = new QGroupBox(QStringLiteral("目录"), this);
    auto* lv = new QVBoxLayout(left);
    m_pTree = new QTreeWidget(left);
    m_pTree->setHeaderHidden(true);
    m_pTree->setDragEnabled(false);
    lv->addWidget(m_pTree);
    auto* import = new QPushButton(QStringLiteral("导入"), left);
    lv->addWidget(import);
    m_pProps = new CGridTableWidget(m_page.PropertyGrid(), left);
    lv->addWidget(m_pProps);
    layout->addWidget(left, 2);

    auto* add = new QPushButton(QStringLiteral("==>"), this);
    layout->addWidget(add);

    auto* right = new QVBoxLayout;
    auto* netGroup = new QGroupBox(QStringLiteral("网络"), this);
    auto* nv = new QVBoxLayout(netGroup);
    m_pNet = new CGridTableWidget(m_page.NetworkGrid(), netGroup);
    nv->addWidget(m_pNet);
    auto* row = new QHBoxLayout;
    for (const char* text : {"删除", "上移", "下移"}) {
        auto* b = new QPushButton(QString::fromUtf8(text), netGroup);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] {
            int r = SelectedRow();
            QString t = b->text();
            if (t == QStringLiteral("删除")) m_page.DeleteSlave(r);
            else if (t == QStringLiteral("上移")) m_page.MoveUp(r);
            else m_page.MoveDown(r);
            Refresh();
        });
    }
    nv->addLayout(row);
    right->addWidget(netGroup);
    auto* bus = new QGroupBox(QStringLiteral("总线参数"), this);
    auto* bg = new QGridLayout(bus);
    m_pBaud = new QComboBox(bus);
    for (const char* b : {"1M", "800k", "500k", "250k", "125k", "50k", "20k", "10k"}) m_pBaud->addItem(b);
    m_pCobId = new QLineEdit(bus);
    m_pCobId->setEnabled(false);
    m_pPeriod = new QLineEdit(bus);
    bg->addWidget(new QLabel(QStringLiteral("传送速度:"), bus), 0, 0);
    bg->addWidget(m_pBaud, 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("位/秒"), bus), 0, 2);
    bg->addWidget(new QLabel(QStringLiteral("同步消息 COB-ID:"), bus), 1, 0);
    bg->addWidget(m_pCobId, 1, 1);
    bg->addWidget(new QLabel(QStringLiteral("同步消息周期:"), bus), 2, 0);
    bg->addWidget(m_pPeriod, 2, 1);
    bg->addWidget(new QLabel(QStringLiteral("毫秒"), bus), 2, 2);
    right->addWidget(bus);
    layout->addLayout(right, 3);

    FillTree();
    m_pBaud->setCurrentIndex(m_page.BaudIndex());
    m_pCobId->setText(QString::fromStdString(m_page.SyncCobIdText()));
    m_pPeriod->setText(QString::fromStdString(m_page.SyncPeriodText()));
    m_pProps->SyncColumns();
    m_pNet->SyncColumns();

    connect(m_pBaud, &QComboBox::currentIndexChanged, this, [this](int index) { m_page.OnBaudChanged(index); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] {
        bool product = false;
        int item = CurrentTreeItem(product);
        m_page.SelectTreeItem(item, product);
    });
    auto addSlave = [this] {
        bool product = false;
        int item = CurrentTreeItem(product);
        if (product && m_page.AddSlave(item)) Refresh();
    };
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, addSlave);
    connect(add, &QPushButton::clicked, this, addSlave);
    connect(m_pNet, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenErrorControl(index.row() + 1, index.column() + 1); });
    connect(import, &QPushButton::clicked, this, [this] {
        std::string path;
        if (!platform::g_fPrompter().OpenFile("导入", {{"Electronic Data Sheet", "*.eds"}}, "", path)) return;
        if (m_page.Import(path)) FillTree();
    });
}

QPushButton* CCanNetWorkpageView::Button(const QString& text) const
{
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void CCanNetWorkpageView::FillTree()
{
    m_pTree->clear();
    const auto& tree = m_page.Tree();
    for (size_t i = 0; i < tree.size(); ++i) {
        auto* root = new QTreeWidgetItem(m_pTree, {QString::fromStdString(tree[i].fileName)});
        root->setData(0, Qt::UserRole, static_cast<int>(i));
        if (!tree[i].productName.empty()) {
            auto* child = new QTreeWidgetItem(root, {QString::fromStdString(tree[i].productName)});
            child->setData(0, Qt::UserRole, static_cast<int>(i));
        }
        root->setExpanded(true);
    }
}

int CCanNetWorkpageView::CurrentTreeItem(bool& product) const
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    product = item && item->parent();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

int CCanNetWorkpageView::SelectedRow() const
{
    int r = m_page.NetworkGrid().Grid().Row();
    return r >= 1 ? r : 0;
}

void CCanNetWorkpageView::Refresh()
{
    m_pNet->SyncColumns();
    m_pNet->SyncSelectionFromGrid();
    int row = m_page.NetworkGrid().Grid().Row();
    if (row >= 1) m_pNet->scrollTo(m_pNet->model()->index(row - 1, 0));
}

void CCanNetWorkpageView::Push()
{
    m_page.SyncPeriodText() = m_pPeriod->text().toStdString();
}

void CCanNetWorkpageView::OpenErrorControl(int row, int col)
{
    int capability = 0;
    structSLAVEINFO* slave = m_page.ErrorControlTarget(row, col, capability);
    if (!slave) return;
    CCommCanOpen& c = m_page.Config();
    CCanGuardSetDlg dialog(capability, slave->heartbeatTime, c.guardTime, c.lifeTimeFactor, slave->errorControl, this);
    if (fnRunDialog(dialog) != QDialog::Accepted) return;
    const CCanGuardSet& r = dialog.Logic();
    m_page.ApplyErrorControl(*slave, r.ErrorControl(), r.Heartbeat(), r.GuardTime(), r.LifeFactor());
}
