#pragma once
// CModuleDlgView: a module's configuration dialog over its logic: the
// controls, OK and Cancel. OK runs the logic's tests and closes only when
// they pass; Cancel closes and the caller keeps its record.

#include "sysblock/modules/ModuleDlg.h"

#include <QDialog>

class CModuleControlsWidget;

class CModuleDlgView : public QDialog {
    Q_OBJECT
public:
    // Opens the logic; a failed opening's message shows once the dialog runs.
    CModuleDlgView(CModuleDlg& dlg, QWidget* parent = nullptr);

    CModuleControlsWidget& Controls() { return *m_pControls; }
    // OK: true when the dialog accepted.
    bool OnOK();
    int exec() override;

private:
    CModuleDlg& m_dlg;
    CModuleControlsWidget* m_pControls;
    CModuleDlg::Error m_openError;
};
