/*
 * Shows a CDialProcess in a modeless window: the process calls Refresh through fnChanged, and
 * button clicks go back to the process. The window never closes itself on a click, leaving that to
 * the process's callbacks.
 */
#include "DialProcessSet.h"

#include "DialProcess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// These flags keep the title bar but leave out the system menu and close button. The process must
// outlive the window, and it serves one window at a time because fnChanged holds a single
// callback.
CDialProcessSet::CDialProcessSet(CDialProcess& process, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_process(process)
{
    setObjectName("DialProcessSet");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pLine1 = new QLabel(this);
    m_pLine1->setObjectName("Message1"); // control 1383
    m_pLine1->setMinimumWidth(260);
    m_pLine2 = new QLabel(this);
    m_pLine2->setObjectName("Message2"); // control 1384
    layout->addWidget(m_pLine1);
    layout->addWidget(m_pLine2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_pOK = new QPushButton(this);
    m_pOK->setObjectName("OK");
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName("Cancel");
    row->addWidget(m_pOK);
    row->addWidget(m_pCancel);
    layout->addLayout(row);
    connect(m_pOK, &QPushButton::clicked, this, [this] { m_process.OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_process.OnCancel(); });
    m_process.fnChanged = [this] { Refresh(); };
    Refresh();
}

CDialProcessSet::~CDialProcessSet()
{
    // The callback captures this window, so it is cleared before a later change could call into a
    // destroyed object.
    m_process.fnChanged = nullptr;
}

// The base reject is not called, so Escape hides nothing while the buttons are hidden.
void CDialProcessSet::reject()
{
    m_process.OnCancel();
}

void CDialProcessSet::Refresh()
{
    const CDialProcess::structView& view = m_process.View();
    setWindowTitle(QString::fromStdString(view.strTitle));
    m_pLine1->setText(QString::fromStdString(view.strLine1));
    m_pLine2->setText(QString::fromStdString(view.strLine2));
    m_pOK->setText(QString::fromStdString(view.strOKText));
    m_pCancel->setText(QString::fromStdString(view.strCancelText));
    m_pOK->setVisible(view.bButtonsShown);
    m_pCancel->setVisible(view.bButtonsShown);
    m_pOK->setEnabled(view.bOKEnabled);
    // repaint draws at once, so a new message appears even if the caller does not return to the
    // event loop soon.
    if (isVisible()) repaint();
}
