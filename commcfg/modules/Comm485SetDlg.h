#pragma once
// CComm485SetDlg: the RS485 module dialog "485通信模块", thin over
// CComm485Set; its buttons open the free-port and Modbus dialogs on the
// copy's records.

#include "commcfg/modules/Comm485Set.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QPushButton;
class QRadioButton;

class CComm485SetDlg : public QDialog {
    Q_OBJECT
public:
    CComm485SetDlg(CCommSerial& module, const struct structModCharacter& features, QWidget* parent = nullptr);

    QRadioButton* m_pRadio[3];
    QPushButton* m_pButton[2];
    // Runs a port dialog; the tests replace the modal run.
    std::function<int(QDialog&)> fnRunDialog;

private:
    void Show();
    CComm485Set m_logic;
    bool m_bHighLowByte;
    bool m_bASCII;
    QButtonGroup* m_pGroup;
};
