#pragma once
// CFreePortSetDlg: the free-port dialog "自由口协议", thin over CFreePortSet.
// Each framing check box opens its number's edit; the number stays when the
// box is cleared.

#include "commcfg/ports/FreePortSet.h"
#include "commcfg/ports/PortDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CFreePortSetDlg : public CPortDialog {
    Q_OBJECT
public:
    CFreePortSetDlg(structSerialPortSetting& record, int portKind, bool highLowByte, bool highSpeed,
                    QWidget* parent = nullptr);

    QComboBox *m_pBaud, *m_pParity, *m_pDataBits, *m_pStopBits, *m_pValidBytes;
    QLabel* m_pValidBytesLabel;
    QCheckBox* m_pCheck[4];
    QLineEdit* m_pValue[4];

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(m_record); }
    QWidget* Field(int field) override;
    void OnDefaults() override;

private:
    structSerialPortSetting& m_record;
    CFreePortSet m_logic;
};
