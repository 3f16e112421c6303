/*
 * Builds a frameless tool pop-up around one edit field, places it beside the view's selected cell
 * and passes the typed line to the document. Open stores the mode and element kind that accept
 * later hands on, so it must run before each entry. Both ways of closing return the focus to the
 * view, so that keys go to the diagram again.
 */
#include "LadderManualInputDlg.h"

#include "LadderDoc.h"
#include "LadderView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

CLadderManualInputDlg::CLadderManualInputDlg(CLadderView* view)
    : QDialog(view, Qt::Tool | Qt::FramelessWindowHint), m_pView(view), m_pEdit(new QLineEdit(this))
{
    setModal(false);
    m_pEdit->setObjectName(QStringLiteral("edit1057"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    // 95 x 13 dialog units at the dialog font.
    const QFontMetrics fm(font());
    // With an average character width of 6 and a font height of 12 this gives 142 by 19 pixels; a
    // taller size hint of the field wins, so the text is not cut off.
    resize(fm.averageCharWidth() * 95 / 4, std::max(fm.height() * 13 / 8, m_pEdit->sizeHint().height()));
    m_pEdit->installEventFilter(this);
    // The pop-up has no buttons: Enter in the field is OK.
    connect(m_pEdit, &QLineEdit::returnPressed, this, &CLadderManualInputDlg::accept);
}

std::string CLadderManualInputDlg::GetText() const { return m_pEdit->text().toStdString(); }

void CLadderManualInputDlg::Open(int mode, const std::string& text, int kind)
{
    m_nMode = mode;
    // Outside modify mode the kind is forced to -1, so that accept cannot pass on one left from an
    // earlier Open.
    m_nElemKind = mode == MODE_MODIFY ? kind : -1;
    m_pEdit->setText(QString::fromStdString(text));
    PlaceAtCaret();
    show();
    raise();
    activateWindow();
    m_pEdit->setFocus();
    m_pEdit->deselect();
    m_pEdit->end(false);
}

void CLadderManualInputDlg::PlaceAtCaret()
{
    if (!m_pView) return;
    const structLDRect cell = m_pView->GetSelection();
    const structLDPoint topLeft = m_pView->DocToDevicePoint({cell.left, cell.top});
    const structLDPoint bottom = m_pView->DocToDevicePoint({cell.left, cell.bottom});
    QPoint below = m_pView->viewport()->mapToGlobal(QPoint(topLeft.x, bottom.y));
    QPoint above = m_pView->viewport()->mapToGlobal(QPoint(topLeft.x, topLeft.y - height()));
    QScreen* screen = m_pView->screen() ? m_pView->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    // QRect::bottom() is the last row inside the area, hence the + 1. On a screen 1080 high, a
    // pop-up 20 high at y 1070 would end at 1090, so it goes above the cell.
    QPoint at = below.y() + height() > area.bottom() + 1 ? above : below;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a pop-up wider than the screen starts at its left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
    move(at);
}

bool CLadderManualInputDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A seeded letter is not selected, so that the next key extends it.
    if (watched == m_pEdit && event->type() == QEvent::FocusIn) {
        const bool result = QDialog::eventFilter(watched, event);
        m_pEdit->deselect();
        m_pEdit->end(false);
        return result;
    }
    return QDialog::eventFilter(watched, event);
}

void CLadderManualInputDlg::accept()
{
    CLadderDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    const std::string line = GetText();
    if (doc && doc->EnterLine(line, m_nMode == MODE_MODIFY, m_nElemKind)) {
        QDialog::accept();
        if (m_pView) m_pView->setFocus();
        return;
    }
    if (!doc && line.find_first_not_of(' ') == std::string::npos) CLadderDoc::ShowMessage(63096);
    m_pEdit->setFocus();
}

void CLadderManualInputDlg::reject()
{
    QDialog::reject();
    if (m_pView) m_pView->setFocus();
}
