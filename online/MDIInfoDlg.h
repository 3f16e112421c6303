#pragma once
// The inverter information dialog ("变频器信息"): version, rated values, run
// state and error types in a read-only property list. A view over CMDIInfoModel.

#include "online/MDIInfoModel.h"

#include <QDialog>

class QTreeWidget;

class CMDIInfoDlg : public QDialog {
    Q_OBJECT
public:
    CMDIInfoDlg(const CMDIInfoModel& model, QWidget* parent = nullptr);
    QTreeWidget* PropertyList() const { return m_pList; }

private:
    QTreeWidget* m_pList;
};
