#pragma once
// CCanJ1939Dlg: the J1939 dialog "J1939配置", thin over CCanJ1939Set; the
// NAME in hexadecimal follows every field as it changes.

#include "commcfg/can/CanJ1939Set.h"
#include "commcfg/ports/PortDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CCanJ1939Dlg : public CPortDialog {
    Q_OBJECT
public:
    CCanJ1939Dlg(CCommJ1939& target, QWidget* parent = nullptr);

    QLineEdit *m_pNode, *m_pAddress, *m_pStore, *m_pName;
    QLineEdit* m_pField[CCanJ1939Set::k_nNameFields];
    QCheckBox *m_pReserved, *m_pArbitrary;
    QComboBox* m_pIndustry;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;
    void OnDefaults() override;

private:
    CCanJ1939Set m_logic;
    bool m_bFilling = false;
};
