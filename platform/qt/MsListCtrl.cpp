#include "MsListCtrl.h"

void CMsListCtrl::wheelEvent(QWheelEvent* event)
{
    emit wheelTurning();
    QTableWidget::wheelEvent(event);
}
