#pragma once
// The communication configuration dialog ("通讯配置"): the protocol radio
// group, the two settings buttons and the hint, as a view over CCommConfig.

#include "online/CommConfig.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class CCommConfigDlg : public QDialog {
    Q_OBJECT
public:
    CCommConfigDlg(CCommConfig& logic, QWidget* parent = nullptr);

    QRadioButton* CppRadio() const { return m_pCpp; }
    QRadioButton* ModbusRadio() const { return m_pModbus; }
    QPushButton* CommSetButton() const { return m_pCommSet; }
    QPushButton* CommMSetButton() const { return m_pCommMSet; }
    QLabel* Hint() const { return m_pHint; }

    // A runner that shows this dialog over parent; true for OK.
    static std::function<bool(CCommConfig&)> Runner(QWidget* parent);

public slots:
    void accept() override;

private:
    void show_();

    CCommConfig& m_logic;
    QRadioButton* m_pCpp;
    QRadioButton* m_pModbus;
    QPushButton* m_pCommSet;
    QPushButton* m_pCommMSet;
    QLabel* m_pHint;
};
