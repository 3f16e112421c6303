#pragma once
// The PLC error history dialog ("PLC错误信息"): one grid row per recorded fault.

#include "online/PLCErrHistory.h"

#include <QDialog>

class QTableWidget;

class CPLCErrInfoSet : public QDialog {
    Q_OBJECT
public:
    CPLCErrInfoSet(const std::vector<CPLCErrHistory::Row>& rows, QWidget* parent = nullptr);
    QTableWidget* Grid() const { return m_pGrid; }

private:
    QTableWidget* m_pGrid;
};
