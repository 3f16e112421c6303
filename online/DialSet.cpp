/*
 * Asks for the telephone number in a modal dialog and hands it back through a callable, so the
 * dialing code needs no knowledge of the widget. The edited text reaches m_strNumber only on
 * accept.
 */
#include "DialSet.h"

#include "ModemDial.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDialSet::CDialSet(const std::string& number, QWidget* parent) : QDialog(parent), m_strNumber(number)
{
    setObjectName("DialSet");
    setWindowTitle(QString::fromUtf8("Modem拨号连接"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pNumber = new QLineEdit(QString::fromStdString(number), this);
    m_pNumber->setObjectName("Number"); // control 1052
    form->addRow(QString::fromUtf8("电话号码:"), m_pNumber);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* dial = buttons->addButton(QString::fromUtf8("拨号"), QDialogButtonBox::AcceptRole);
    dial->setObjectName("Dial");
    dial->setDefault(true);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole)->setObjectName("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialSet::reject);
    layout->addWidget(buttons);
    m_pNumber->setFocus();
}

// The number is stored before the base call ends the dialog, because Runner reads it as soon as
// exec returns.
void CDialSet::accept()
{
    m_strNumber = CModemDial::Trimmed(m_pNumber->text().toStdString());
    QDialog::accept();
}

// The string is both the number first shown and the result. Cancel returns false and leaves it
// unchanged.
std::function<bool(std::string&)> CDialSet::Runner(QWidget* parent)
{
    return [parent](std::string& number) {
        CDialSet dialog(number, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        number = dialog.GetNumber();
        return true;
    };
}
