#pragma once
// CHalvbusSetDlg: the QXbus dialog "QXbus协议", thin over CHalvbusSet. The
// network's fields (stations polled, delay, retries, layer and refresh
// mode) are open only while station 0 is chosen.

#include "commcfg/ports/HalvbusSet.h"
#include "commcfg/ports/PortDialog.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

class CHalvbusSetDlg : public CPortDialog {
    Q_OBJECT
public:
    CHalvbusSetDlg(structSerialPortSetting& record, QWidget* parent = nullptr);

    QComboBox *m_pBaud, *m_pParity, *m_pDataBits, *m_pStopBits, *m_pStation;
    QLineEdit *m_pMaxStations, *m_pDelay, *m_pRetries;
    QRadioButton* m_pLayer[3];
    QComboBox* m_pModes[3];
    QStackedWidget* m_pModeStack;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;
    void OnDefaults() override;

private:
    void ApplyStationRule();
    CHalvbusSet m_logic;
    QButtonGroup* m_pLayers;
};
