#pragma once
// CDXFImportDlg: the review of a drawing's segments before they replace the
// table page's rows — shift, reverse, reorder, delete, display — over
// CDXFImportLogic. OK rebuilds the drawing record's segments from the rows.
// Above the rows it says what of the drawing was not read (entities of other
// kinds, segments shorter than one unit, a file that breaks off).

#include "wizards/pos/DXFImportLogic.h"

#include <QDialog>

class CDXFReader;
class CSegmentTable;
class QLabel;
class QMenu;

class CDXFImportDlg : public QDialog {
    Q_OBJECT
public:
    // `reader`: the reader of the drawing, for what it left out (shown above
    // the rows) and the drawing's own coordinates; none for segments from elsewhere.
    CDXFImportDlg(structPOSGuideData& drawing, int actionMode, QWidget* parent = nullptr,
                  const CDXFReader* reader = nullptr);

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
