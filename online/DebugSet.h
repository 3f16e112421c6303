#pragma once
// CDebugSet: the element value dialog (force, write, release, show the
// force table) as a thin view over CDebugSetLogic: a grid of address, data
// type, value and tick; BOOL values are chosen from "ON" and "OFF".

#include "online/DebugSetLogic.h"

#include <QDialog>

class QTableWidget;

class CDebugSet : public QDialog {
    Q_OBJECT
public:
    CDebugSet(int mode, const CSoftAddrMap* elements, const CForceTable& forceTable, IHWLexer* hardware,
              platform::TargetId mainWindow, QWidget* parent = nullptr);

    CDebugSetLogic& Logic() { return m_logic; }
    QTableWidget* Grid() const { return m_pGrid; }

public slots:
    void accept() override;

private:
    void fillGrid();
    void takeGrid();

    CDebugSetLogic m_logic;
    QTableWidget* m_pGrid = nullptr;
};
