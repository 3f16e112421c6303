/*
 * Puts a grid and two buttons around CMOVLINKSet, which takes its copy of the instruction before
 * any widget exists. Both buttons just end the dialog with a result; the edits stay in the copy
 * until the caller fetches it.
 */
#include "commcfg/modbuslink/MOVLINKDlg.h"

#include "platform/qt/ChildWidgetTeardown.h"
#include "tables/gridview/GridTableWidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CMOVLINKDlg::CMOVLINKDlg(const CMODBUSInstItem& item, IHWLexer* hardware, QWidget* parent)
    : QDialog(parent), m_logic(item, hardware)
{
    setWindowTitle(QString::fromStdString(m_logic.Title()));
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGridTableWidget(m_logic.Table(), this);
    m_pGrid->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    layout->addWidget(m_pGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_pGrid->SyncColumns();
}

// Members die before the QDialog base deletes its children, so without this call the grid widget
// would outlive the table in m_logic.
CMOVLINKDlg::~CMOVLINKDlg() { g_fDeleteChildWidgets(*this); }
