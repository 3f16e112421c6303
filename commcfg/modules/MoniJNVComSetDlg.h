#pragma once
// CMoniJNVComSetDlg: the GPRS module dialog "JNV通信模块配置", thin over
// CMoniJNVComSet; the block's last register and end label follow its first
// register and count as they are edited.

#include "commcfg/modules/MoniJNVComSet.h"
#include "commcfg/ports/PortDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CMoniJNVComSetDlg : public CPortDialog {
    Q_OBJECT
public:
    CMoniJNVComSetDlg(CCommJNV& module, IHWLexer* hardware, QWidget* parent = nullptr);

    QLineEdit* m_pEntry[CMoniJNVComSet::k_nEntries] = {};
    QComboBox* m_pLoopback;
    QLineEdit *m_pBlockFirst, *m_pBlockCount, *m_pBlockLast;
    QLabel* m_pEndLabel;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;

private:
    void ShowBlockEnd();
    CMoniJNVComSet m_logic;
};
