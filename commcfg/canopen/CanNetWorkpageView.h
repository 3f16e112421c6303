#pragma once
// CCanNetWorkpageView: the page "网络" of the CANopen master sheet, thin over
// CCanNetWorkpage.

#include "commcfg/canopen/CanNetWorkpage.h"

#include <QWidget>

#include <functional>

class CGridTableWidget;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CCanNetWorkpageView : public QWidget {
    Q_OBJECT
public:
    CCanNetWorkpageView(CCanNetWorkpage& page, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_pTree; }
    CGridTableWidget* NetworkGrid() const { return m_pNet; }
    QComboBox* Baud() const { return m_pBaud; }
    QLineEdit* SyncPeriod() const { return m_pPeriod; }
    QPushButton* Button(const QString& text) const;
    // The error-control dialog's run (tests answer it).
    std::function<int(QDialog&)> fnRunDialog;

    // The page's fields into the logic (the sheet's OK).
    void Push();
    void OpenErrorControl(int row, int col);

private:
    void FillTree();
    int CurrentTreeItem(bool& product) const;
    int SelectedRow() const;
    void Refresh();

    CCanNetWorkpage& m_page;
    QTreeWidget* m_pTree;
    CGridTableWidget* m_pProps;
    CGridTableWidget* m_pNet;
    QComboBox* m_pBaud;
    QLineEdit* m_pCobId;
    QLineEdit* m_pPeriod;
};
