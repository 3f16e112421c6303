#pragma once
// CValidateDlg (dialog 353, "验证"): shows the confirmation code and takes
// the typed one; OK closes only when CValidateCode accepts it.

#include <QDialog>

class QLabel;
class QLineEdit;
class CValidateCode;

class CValidateDlg : public QDialog {
    Q_OBJECT
public:
    CValidateDlg(const CValidateCode& code, QWidget* parent = nullptr);

    QLabel* CodeLabel() const { return m_pCode; }
    QLineEdit* CodeEdit() const { return m_pEdit; }

    void accept() override;

private:
    const CValidateCode& m_code;
    QLabel* m_pCode = nullptr;
    QLineEdit* m_pEdit = nullptr;
};
