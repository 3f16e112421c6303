/*
 * Puts an up and a down button beside a line edit and steps the number in its text. Button clicks
 * and the arrow keys, caught by an event filter on the edit, both end in StepBy. That rewrites the
 * text using the base and range set here, so a buddy must be set first.
 */
#include "MultiSpinCtr.h"

#include "SpinStep.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>


CMultiSpinCtr::CMultiSpinCtr(QWidget* parent)
    : QWidget(parent), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this))
{
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pUp->setAutoRepeat(true);
    m_pDown->setAutoRepeat(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { StepBy(-1); });
    setFixedWidth(16);
}

// The filter moves along with the buddy. Null detaches the control, and StepBy then does nothing.
void CMultiSpinCtr::SetBuddy(QLineEdit* buddy)
{
    if (m_pBuddy) m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy) m_pBuddy->installEventFilter(this);
}

// The limits may come in either order.
void CMultiSpinCtr::SetRange(long low, long high)
{
    m_nLow = std::min(low, high);
    m_nHigh = std::max(low, high);
}

// Anything but 8 counts as decimal, so 16 gives 10.
void CMultiSpinCtr::SetBase(int base) { m_nBase = base == 8 ? 8 : 10; }

void CMultiSpinCtr::StepBy(int steps)
{
    if (!m_pBuddy) return;
    m_pBuddy->setText(QString::fromStdString(g_fSpinStepped(m_pBuddy->text().toStdString(), m_nBase, m_nLow, m_nHigh, steps)));
}

bool CMultiSpinCtr::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled or hidden control leaves the arrow keys to the edit. Handled keys return true and
    // never reach it.
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled() && !isHidden()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
