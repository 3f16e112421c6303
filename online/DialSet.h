#pragma once
// CDialSet (dialog 402, "Modem拨号连接"): the telephone number to dial.
// "拨号" takes the number with the blanks at both ends removed.

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;

class CDialSet : public QDialog {
    Q_OBJECT
public:
    CDialSet(const std::string& number, QWidget* parent = nullptr);

    std::string GetNumber() const { return m_strNumber; }
    QLineEdit* NumberEdit() const { return m_pNumber; }

    void accept() override;

    // Runs the dialog modally on the number; true for "拨号" with the number taken.
    static std::function<bool(std::string&)> Runner(QWidget* parent);

private:
    QLineEdit* m_pNumber = nullptr;
    std::string m_strNumber;
};
