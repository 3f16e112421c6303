#pragma once
// CMOVLINKDlg: the lines dialog of one Modbus link instruction, its grid
// thin over CMOVLINKSet; the caller takes the working copy after OK.

#include "commcfg/modbuslink/MOVLINKSet.h"

#include <QDialog>

class CGridTableWidget;

class CMOVLINKDlg : public QDialog {
    Q_OBJECT
public:
    CMOVLINKDlg(const CMODBUSInstItem& item, IHWLexer* hardware, QWidget* parent = nullptr);
    // The grid widget goes first: it shows the logic's table.
    ~CMOVLINKDlg() override;
    CMOVLINKSet& Logic() { return m_logic; }
    CGridTableWidget* Grid() const { return m_pGrid; }

private:
    CMOVLINKSet m_logic;
    CGridTableWidget* m_pGrid;
};
