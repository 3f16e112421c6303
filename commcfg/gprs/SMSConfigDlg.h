#pragma once
// CSMSConfigDlg (dialog 458, "SMS配置"): the SMS password, the trigger element
// and the six alarm groups as edits over CSMSConfig. Every edit's object name
// is its control id.

#include "commcfg/gprs/SMSConfig.h"

#include <QDialog>

#include <map>

class QLineEdit;

class CSMSConfigDlg : public QDialog {
    Q_OBJECT
public:
    CSMSConfigDlg(CSMSConfig& logic, QWidget* parent = nullptr);

    QLineEdit* Edit(int controlId) const;
    void accept() override;

private:
    QLineEdit* addEdit(int controlId, std::string* field, QWidget* parent);

    CSMSConfig& m_logic;
    std::map<int, std::pair<QLineEdit*, std::string*>> m_edits;
};
