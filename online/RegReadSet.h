#pragma once
// CRegReadSet (dialog 293, "读取数据寄存器值"): reads a range of D registers
// from the PLC's RAM into a grid (row, address, value, display type) and
// merges the values into the project's data block or overwrites it, over
// CRegReadSetLogic. Only the display-type column is editable; choosing a
// display type shows the row's value in that number base.

#include "online/RegReadSetLogic.h"

#include <QDialog>

class CProjCenter;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CRegReadSet : public QDialog {
    Q_OBJECT
public:
    CRegReadSet(IHWLexer* hardware, CProjCenter* project, QWidget* parent = nullptr);

    CRegReadSetLogic& Logic() { return m_logic; }
    QLineEdit* StartEdit() const { return m_pStart; } // 1052
    QLineEdit* EndEdit() const { return m_pEnd; }     // 1053
    QTableWidget* Grid() const { return m_pGrid; }    // 1042
    QPushButton* ReadButton() const { return m_pRead; }         // 1054
    QPushButton* MergeButton() const { return m_pMerge; }       // 1055
    QPushButton* OverwriteButton() const { return m_pOverwrite; } // 1058

    void OnReadFromRAM();
    void OnMergeToDataBlock();
    void OnOverwriteDataBlock();
    // Shows grid row (1-based) in the display type of its last column.
    void RedisplayRow(int gridRow);

private:
    CRegReadSetLogic m_logic;
    CProjCenter* m_pProject;
    QLineEdit* m_pStart = nullptr;
    QLineEdit* m_pEnd = nullptr;
    QTableWidget* m_pGrid = nullptr;
    QPushButton* m_pRead = nullptr;
    QPushButton* m_pMerge = nullptr;
    QPushButton* m_pOverwrite = nullptr;
};
