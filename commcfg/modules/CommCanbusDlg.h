#pragma once
// CCommCanbusDlg: the CANBUS module dialog "CANBUS通信模块配置", thin over
// CCommCanbusSet; its two tables are grid widgets. After a successful OK it
// tells which D registers the module's buffer takes.

#include "commcfg/modules/CommCanbusSet.h"
#include "commcfg/ports/PortDialog.h"

class CGridTableWidget;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class CCommCanbusDlg : public CPortDialog {
    Q_OBJECT
public:
    CCommCanbusDlg(CCommCANBUS& module, IHWLexer* hardware, QWidget* parent = nullptr);
    // The tables' widgets go first: they show the logic's tables.
    ~CCommCanbusDlg() override;

    QComboBox *m_pFrameType, *m_pBaud, *m_pTransfer, *m_pFilter;
    QLineEdit *m_pFirstD, *m_pMask, *m_pFilterID, *m_pStation;
    QRadioButton* m_pFrameId[2];
    QGroupBox* m_pReceiveGroup;
    CGridTableWidget *m_pReceive, *m_pSend;
    CCommCanbusSet& Logic() { return m_logic; }

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override;
    QWidget* Field(int field) override;

private:
    void ApplyRules();
    CCommCanbusSet m_logic;
};
