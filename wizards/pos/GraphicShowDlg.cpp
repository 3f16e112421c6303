/*
 * Holds a path as seven parallel arrays and shows it in a dialog. The arrays are sized at
 * construction, filled by the creator or by the path constructor, and handed to the graphic when
 * the dialog is shown.
 */
#include "wizards/pos/GraphicShowDlg.h"

#include "wizards/pos/POSStrings.h"

#include <QPushButton>
#include <QVBoxLayout>

// The other arrays take their size from m_centreX, so it must stay the first one declared. Types
// start as 1, so an entry left unfilled is a line.
CGraphicShowDlg::CGraphicShowDlg(int count, QWidget* parent)
    : QDialog(parent), m_centreX(std::max(count, 0)), m_centreY(m_centreX.size()), m_startX(m_centreX.size()),
      m_startY(m_centreX.size()), m_endX(m_centreX.size()), m_endY(m_centreX.size()), m_type(m_centreX.size(), 1),
      m_nCount(std::max(count, 0))
{
    setObjectName("GraphicShow");
    setWindowTitle(QString::fromStdString(g_fPOSString(40005)));
    auto* layout = new QVBoxLayout(this);
    m_pGraphic = new CGraphicShow(this);
    m_pGraphic->setMinimumSize(480, 360);
    layout->addWidget(m_pGraphic, 1);
    auto* close = new QPushButton(QString::fromStdString(g_fPOSString(40006)), this);
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

CGraphicShowDlg::CGraphicShowDlg(const std::vector<structTrajectorySegment>& path, QWidget* parent)
    : CGraphicShowDlg(static_cast<int>(path.size()), parent)
{
    for (size_t i = 0; i < path.size(); ++i) {
        const structTrajectorySegment& s = path[i];
        m_centreX[i] = s.nCenterX;
        m_centreY[i] = s.nCenterY;
        m_startX[i] = s.nStartX;
        m_startY[i] = s.nStartY;
        m_endX[i] = s.nEndX;
        m_endY[i] = s.nEndY;
        m_type[i] = s.nType;
    }
}

void CGraphicShowDlg::Draw()
{
    // The second m_nCount is the 1-based mark, hence the last segment. Each array must still hold
    // m_nCount values here.
    m_pGraphic->DrawTrajectory(m_centreX.data(), m_centreY.data(), m_startX.data(), m_startY.data(), m_endX.data(),
                               m_endY.data(), m_type.data(), m_nCount, m_nCount, true);
}

void CGraphicShowDlg::showEvent(QShowEvent* event)
{
    // Drawing here picks up values filled in after construction; later changes need another
    // Draw().
    Draw();
    QDialog::showEvent(event);
}

void g_fShowTrajectory(QWidget* parent, const std::vector<structTrajectorySegment>& path)
{
    CGraphicShowDlg dialog(path, parent);
    dialog.exec();
}
