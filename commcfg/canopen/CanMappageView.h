#pragma once
// CCanMappageView: the page "映射" of the CANopen master sheet, thin over CCanMappage.

#include "commcfg/canopen/CanMappage.h"

#include <QWidget>

#include <functional>

class CGridTableWidget;
class QComboBox;
class QDialog;
class QTreeWidget;
class QTreeWidgetItem;

class CCanMappageView : public QWidget {
    Q_OBJECT
public:
    CCanMappageView(CCanMappage& page, QWidget* parent = nullptr);

    QTreeWidget* Objects() const { return m_pTree; }
    QComboBox* Direction() const { return m_pDirection; }
    CGridTableWidget* SlaveGrid() const { return m_pSlaves; }
    CGridTableWidget* PdoGrid() const { return m_pPdos; }
    CGridTableWidget* MappedGrid() const { return m_pMapped; }
    // The PDO properties dialog's run (tests answer it).
    std::function<int(QDialog&)> fnRunDialog;

    void OnSetActive();
    void MapItem(QTreeWidgetItem* item);
    void OpenPdoProperties(int row);

private:
    void FillTree();
    void Refresh();

    CCanMappage& m_page;
    CGridTableWidget* m_pSlaves;
    QTreeWidget* m_pTree;
    QComboBox* m_pDirection;
    CGridTableWidget* m_pPdos;
    CGridTableWidget* m_pMapped;
};
