/*
 * Wraps a module dialog's logic in a Qt window with a scrollable control area and OK and Cancel.
 * The logic is opened during construction, and an opening error is held until exec() can show it.
 * The logic object is held by reference, so it must outlive the window.
 */
#include "sysblock/modules/ModuleDlgView.h"

#include "sysblock/modules/ModuleControlsWidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CModuleDlgView::CModuleDlgView(CModuleDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
{
    m_openError = dlg.Open();
    setWindowTitle(QString::fromStdString(dlg.Title()));
    auto* layout = new QVBoxLayout(this);
    m_pControls = new CModuleControlsWidget(dlg, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pControls);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CModuleDlgView::exec()
{
    // The dialog still runs after this message, but OK keeps failing because the logic did not
    // load.
    if (m_openError)
        CModuleControlsWidget::ShowError(*m_openError, nullptr);
    return QDialog::exec();
}

bool CModuleDlgView::OnOK()
{
    // Push must come first so that the tests see what the user typed. Pull follows even on
    // failure, since the tests may have changed the controls.
    m_pControls->Push();
    const CModuleDlg::Error error = m_dlg.OnOK();
    m_pControls->Pull();
    if (error) {
        CModuleControlsWidget::ShowError(*error, m_pControls);
        return false;
    }
    accept();
    return true;
}
