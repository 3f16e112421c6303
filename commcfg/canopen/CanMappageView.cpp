#include "commcfg/canopen/CanMappageView.h"

#include "commcfg/canopen/CanPDOSetDlg.h"
#include "model/StringTable.h"
#include "tables/gridview/GridTableWidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

CCanMappageView::CCanMappageView(CCanMappage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* slaveGroup = new QGroupBox(QStringLiteral("从"), this);
    auto* sv = new QVBoxLayout(slaveGroup);
    m_pSlaves = new CGridTableWidget(m_page.SlaveGrid(), slaveGroup);
    // The slave column is far wider than the group shows: its title stands at
    // its start (a centred one would be cut off at the group's edge).
    m_pSlaves->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sv->addWidget(m_pSlaves);
    left->addWidget(slaveGroup);
    auto* objGroup = new QGroupBox(QStringLiteral("可用对象"), this);
    auto* ov = new QVBoxLayout(objGroup);
    m_pTree = new QTreeWidget(objGroup);
    m_pTree->setHeaderHidden(true);
    ov->addWidget(m_pTree);
    left->addWidget(objGroup);
    layout->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* pdoGroup = new QGroupBox(QStringLiteral("PDO"), this);
    auto* pv = new QVBoxLayout(pdoGroup);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("类型:"), pdoGroup));
    m_pDirection = new QComboBox(pdoGroup);
    m_pDirection->addItem(QString::fromStdString(g_fLoadString(63333)));
    m_pDirection->addItem(QString::fromStdString(g_fLoadString(63334)));
    typeRow->addWidget(m_pDirection);
    typeRow->addStretch();
    pv->addLayout(typeRow);
    m_pPdos = new CGridTableWidget(m_page.PdoGrid(), pdoGroup);
    pv->addWidget(m_pPdos);
    right->addWidget(pdoGroup);
    auto* mappedGroup = new QGroupBox(QStringLiteral("已映射的对象"), this);
    auto* mv = new QVBoxLayout(mappedGroup);
    m_pMapped = new CGridTableWidget(m_page.MappedGrid(), mappedGroup);
    mv->addWidget(m_pMapped);
    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("删除"), mappedGroup);
    auto* defaults = new QPushButton(QStringLiteral("默认"), mappedGroup);
    buttons->addWidget(remove);
    buttons->addWidget(defaults);
    mv->addLayout(buttons);
    right->addWidget(mappedGroup);
    layout->addLayout(right, 3);

    connect(m_pSlaves, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_page.SelectSlave(index.row() + 1);
        FillTree();
        Refresh();
    });
    connect(m_pPdos, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_page.SelectPdo(index.row() + 1);
        Refresh();
    });
    connect(m_pPdos, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenPdoProperties(index.row() + 1); });
    connect(m_pDirection, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_page.OnDirectionChanged(index);
        FillTree();
        Refresh();
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { MapItem(item); });
    connect(remove, &QPushButton::clicked, this, [this] {
        m_page.RemoveMapped(m_page.MappedGrid().Grid().Row());
        Refresh();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_page.DefaultMapping();
        Refresh();
    });
    Refresh();
}

void CCanMappageView::OnSetActive()
{
    m_page.OnSetActive();
    QSignalBlocker block(m_pDirection);
    m_pDirection->setCurrentIndex(m_page.Direction());
    FillTree();
    Refresh();
}

void CCanMappageView::FillTree()
{
    m_pTree->clear();
    const auto& objects = m_page.Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* top = new QTreeWidgetItem(m_pTree, {QString::fromStdString(objects[i].index)});
        top->setData(0, Qt::UserRole, static_cast<int>(i));
        top->setData(0, Qt::UserRole + 1, -1);
        for (size_t c = 0; c < objects[i].children.size(); ++c) {
            auto* child = new QTreeWidgetItem(top, {QString::fromStdString(objects[i].children[c])});
            child->setData(0, Qt::UserRole, static_cast<int>(i));
            child->setData(0, Qt::UserRole + 1, static_cast<int>(c));
        }
    }
}

void CCanMappageView::MapItem(QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0) return;
    m_page.MapObject(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    Refresh();
}

void CCanMappageView::OpenPdoProperties(int row)
{
    uint8_t type = 0;
    uint16_t inhibit = 0, event = 0;
    int mask = 0;
    if (!m_page.PdoProperties(row, type, inhibit, event, mask)) return;
    CCanPDOSetDlg dialog(type, inhibit, event, mask, this);
    if (fnRunDialog(dialog) != QDialog::Accepted) return;
    m_page.SetPdoProperties(row, dialog.Logic().Type(), dialog.Logic().Inhibit(), dialog.Logic().Event());
}

void CCanMappageView::Refresh()
{
    for (CGridTableWidget* g : {m_pSlaves, m_pPdos, m_pMapped}) {
        g->SyncColumns();
        g->SyncSelectionFromGrid();
    }
}
