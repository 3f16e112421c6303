/*
 * Lays out a finished CPLCInfoModel as a property tree above a module table. The constructor
 * copies all texts into widget items, so the model is not used once it returns. FillGroups is
 * static and works on any tree handed to it.
 */
#include "online/PLCInfoSet.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

CPLCInfoSet::CPLCInfoSet(const CPLCInfoModel& model, QWidget* parent)
    : QDialog(parent), m_pList(new QTreeWidget(this)), m_pModules(new QTableWidget(this))
{
    setWindowTitle(QString::fromUtf8("PLC信息"));
    auto* layout = new QVBoxLayout(this);
    m_pList->setHeaderHidden(true);
    FillGroups(m_pList, model.Groups());
    layout->addWidget(m_pList, 3);

    // The columns must exist before widths and header labels are set, since Qt ignores those for
    // missing columns; likewise the row count has to precede setItem.
    m_pModules->setColumnCount(CPLCInfoModel::k_nColCount);
    QStringList headers;
    for (int c = 0; c < CPLCInfoModel::k_nColCount; ++c) {
        headers << QString::fromUtf8(CPLCInfoModel::k_aModuleHeaders[c]);
        m_pModules->setColumnWidth(c, CPLCInfoModel::k_aModuleWidths[c]);
    }
    m_pModules->setHorizontalHeaderLabels(headers);
    m_pModules->verticalHeader()->hide();
    m_pModules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pModules->setRowCount(static_cast<int>(model.Modules().size()));
    for (int r = 0; r < m_pModules->rowCount(); ++r)
        for (int c = 0; c < CPLCInfoModel::k_nColCount; ++c)
            m_pModules->setItem(r, c, new QTableWidgetItem(QString::fromStdString(model.Modules()[r][c])));
    layout->addWidget(m_pModules, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // After OK the tree is empty, so PropertyList() has no items to read; closing by Escape
        // goes through reject and leaves them in place.
        m_pList->clear();
        accept();
    });
    layout->addWidget(buttons);
    resize(560, 620);
}

void CPLCInfoSet::FillGroups(QTreeWidget* tree, const InfoGroups& groups)
{
    tree->setColumnCount(2);
    // Clearing first lets the same tree be refilled without doubling its groups.
    tree->clear();
    for (const structInfoGroup& g : groups) {
        // Passing the parent to the constructor attaches the item and gives the tree ownership.
        auto* group = new QTreeWidgetItem(tree, {QString::fromStdString(g.strName)});
        for (const structInfoRow& row : g.rows)
            new QTreeWidgetItem(group, {QString::fromStdString(row.strName), QString::fromStdString(row.strValue)});
        group->setExpanded(true);
    }
    // The header governs column widths even when hidden, so the names are still shown in full.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}
