#pragma once
// CCanSymPageView: the page "符号" of the CANopen master sheet, thin over CCanSymPage.

#include "commcfg/canopen/CanSymPage.h"

#include <QWidget>

class CGridTableWidget;
class QLineEdit;
class QPushButton;

class CCanSymPageView : public QWidget {
    Q_OBJECT
public:
    CCanSymPageView(CCanSymPage& page, QWidget* parent = nullptr);

    QLineEdit* Start() const { return m_pStart; }
    QPushButton* ResetButton() const { return m_pReset; }
    QPushButton* GlobalsButton() const { return m_pGlobals; }
    CGridTableWidget* Grid() const { return m_pGrid; }

    void OnSetActive();
    // Selects a row of the list (the sheet's OK points at a faulty address).
    void SelectRow(int row);

private:
    void Refresh();

    CCanSymPage& m_page;
    QLineEdit* m_pStart;
    QPushButton* m_pReset;
    QPushButton* m_pGlobals;
    CGridTableWidget* m_pGrid;
};
