#pragma once
// CIntListSetDlg: the interrupt event chooser's dialog over CIntListSet: the
// free events ("空闲中断"), the events other programs hold ("已分配中断")
// and the chosen number ("当前："). A click in the free list chooses its
// row's event (empty space: -1); a click on the first column's header turns
// that list's order round.

#include "sysblock/IntListSet.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;

class CIntListSetDlg : public QDialog {
    Q_OBJECT
public:
    CIntListSetDlg(const QString& title, IHWLexer* hardware, bool qxnwSeries,
                   const std::vector<structIntProgram>& programs, int current, QWidget* parent = nullptr);

    int Current() const { return m_logic.Current(); }
    QTreeWidget* List(CIntListSet::EnumList list) const { return m_pLists[list]; }
    QLineEdit* CurrentEdit() const { return m_pCurrent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(CIntListSet::EnumList list);
    void ShowCurrent();

    CIntListSet m_logic;
    QTreeWidget* m_pLists[2] = {};
    QLineEdit* m_pCurrent = nullptr;
};
