#pragma once
// CCanGuardSetDlg: the dialog "错误控制", thin over CCanGuardSet.

#include "commcfg/canopen/CanGuardSet.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QRadioButton;

class CCanGuardSetDlg : public QDialog {
    Q_OBJECT
public:
    CCanGuardSetDlg(int capability, uint16_t heartbeat, uint16_t guardTime, uint8_t lifeFactor, uint8_t errorControl,
                    QWidget* parent = nullptr);
    CCanGuardSet& Logic() { return m_logic; }
    QRadioButton* Radio(int errorControl) const { return m_pRadio[errorControl]; }
    QLineEdit* Heartbeat() const { return m_pHeartbeat; }
    QLineEdit* GuardTime() const { return m_pGuard; }
    QLineEdit* LifeFactor() const { return m_pLife; }
    void accept() override;

private:
    void Pull();
    void Push();

    CCanGuardSet m_logic;
    QRadioButton* m_pRadio[3];
    QGroupBox* m_pHeartbeatGroup;
    QGroupBox* m_pGuardGroup;
    QLineEdit* m_pHeartbeat;
    QLineEdit* m_pGuard;
    QLineEdit* m_pLife;
};
