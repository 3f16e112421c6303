/*
 * Declares the dialog that joins the shared OK and refusal handling to the Profibus logic it owns.
 */
#pragma once
// CProfiBusCommDlg: the Profibus module dialog "Profibus模块配置", thin over
// CProfiBusComm.

#include "commcfg/ports/PortDialog.h"
#include "commcfg/ports/ProfiBusComm.h"

class QLineEdit;

class CProfiBusCommDlg : public CPortDialog {
    Q_OBJECT
public:
    CProfiBusCommDlg(CCommProfibus& module, IHWLexer* hardware, QWidget* parent = nullptr);

    QLineEdit *m_pID, *m_pStart;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;

private:
    // Keeps a reference to the module, which must therefore outlive the dialog.
    CProfiBusComm m_logic;
};
