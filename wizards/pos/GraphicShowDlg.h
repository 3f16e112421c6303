#pragma once
// CGraphicShowDlg: shows a positioning path in a CGraphicShow with the last
// segment marked. Its creator fills the seven arrays of n values after
// constructing it with n.

#include "wizards/pos/GraphicShow.h"

#include <QDialog>

#include <vector>

class CGraphicShowDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGraphicShowDlg(int count, QWidget* parent = nullptr);
    // The dialog filled from a path.
    CGraphicShowDlg(const std::vector<structTrajectorySegment>& path, QWidget* parent = nullptr);

    int Count() const { return m_nCount; }
    std::vector<int> m_centreX, m_centreY, m_startX, m_startY, m_endX, m_endY, m_type;
    CGraphicShow* Graphic() const { return m_pGraphic; }
    // Hands the arrays to the display (done when the dialog is shown).
    void Draw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nCount;
    CGraphicShow* m_pGraphic = nullptr;
};

// Shows the path modally.
void g_fShowTrajectory(QWidget* parent, const std::vector<structTrajectorySegment>& path);
