#pragma once
// The PLC information dialog ("PLC信息"): the property groups of one
// information record in a read-only two-column tree and the module list.
// A view over CPLCInfoModel.

#include "online/PLCInfoModel.h"

#include <QDialog>

class QTableWidget;
class QTreeWidget;

class CPLCInfoSet : public QDialog {
    Q_OBJECT
public:
    CPLCInfoSet(const CPLCInfoModel& model, QWidget* parent = nullptr);
    QTreeWidget* PropertyList() const { return m_pList; }
    QTableWidget* ModuleList() const { return m_pModules; }

    // Fills a two-column tree with the groups, every group expanded.
    static void FillGroups(QTreeWidget* tree, const InfoGroups& groups);

private:
    QTreeWidget* m_pList;
    QTableWidget* m_pModules;
};
