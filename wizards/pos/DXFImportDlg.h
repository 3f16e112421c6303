#pragma once
// CDXFImportDlg: the review of a drawing's segments before they replace the
// table page's rows — shift, reverse, reorder, delete, display — over
// CDXFImportLogic. OK rebuilds the drawing record's segments from the rows.
// Above the rows it says what of the drawing was not read (entities of other
// kinds, a file that breaks off).

#include "wizards/pos/DXFImportLogic.h"

#include <QDialog>

class CSegmentTable;
class QLabel;
class QMenu;

class CDXFImportDlg : public QDialog {
    Q_OBJECT
public:
    // `notes`: what the reading left out of the drawing, shown above the rows.
    CDXFImportDlg(structPOSGuideData& drawing, int actionMode, QWidget* parent = nullptr,
                  const std::string& notes = {});

    pos::CDXFImportLogic& Logic() { return m_logic; }
    CSegmentTable* Grid() const { return m_pGrid; }
    QLabel* Notes() const { return m_pNotes; }
    // The context menu for the current cell, its items enabled as they apply.
    QMenu* BuildMenu();
    void accept() override;

private:
    void moveCoordinates(bool all);

    pos::CDXFImportLogic m_logic;
    CSegmentTable* m_pGrid = nullptr;
    QLabel* m_pNotes = nullptr;
};
