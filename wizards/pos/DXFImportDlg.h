#pragma once
// CDXFImportDlg: the review of a drawing's segments before they replace the
// table page's rows — shift, reverse, reorder, delete, display — over
// CDXFImportLogic. OK rebuilds the drawing record's segments from the rows.

#include "wizards/pos/DXFImportLogic.h"

#include <QDialog>

class CSegmentTable;
class QMenu;

class CDXFImportDlg : public QDialog {
    Q_OBJECT
public:
    CDXFImportDlg(structPOSGuideData& drawing, int actionMode, QWidget* parent = nullptr);

    pos::CDXFImportLogic& Logic() { return m_logic; }
    CSegmentTable* Grid() const { return m_pGrid; }
    // The context menu for the current cell, its items enabled as they apply.
    QMenu* BuildMenu();
    void accept() override;

private:
    void moveCoordinates(bool all);

    pos::CDXFImportLogic m_logic;
    CSegmentTable* m_pGrid = nullptr;
};
