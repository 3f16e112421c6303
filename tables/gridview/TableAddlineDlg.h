#pragma once
// CTableAddlineDlg: the dialog "添加行" that asks how many lines to add to a
// table: a whole number from 1 to 500, 10 to begin with. OK with a number
// outside the range shows the range message and keeps the dialog open.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CTableAddlineDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTableAddlineDlg(QWidget* parent = nullptr);
    int m_nCount = 10;

    QLineEdit* CountEdit() const { return m_pEdit; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;

private:
    QLineEdit* m_pEdit;
    QPushButton* m_pOk;
};
