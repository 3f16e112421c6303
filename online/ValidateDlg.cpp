#include "ValidateDlg.h"

#include "ControlTexts.h"
#include "ValidateCode.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CValidateDlg::CValidateDlg(const CValidateCode& code, QWidget* parent) : QDialog(parent), m_code(code)
{
    setObjectName("ValidateDlg");
    setWindowTitle(QString::fromUtf8(control_text::kValidateTitle));
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(QString::fromUtf8(control_text::kValidateWarning), this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    layout->addWidget(warning);
    auto* explain = new QLabel(QString::fromUtf8(control_text::kValidateExplain), this);
    explain->setWordWrap(true);
    layout->addWidget(explain);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8(control_text::kValidateCodeLabel), this), 0, 0);
    m_pCode = new QLabel(QString::fromStdString(code.Code()), this);
    m_pCode->setObjectName("Code"); // control 1298
    QFont large = m_pCode->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 4);
    m_pCode->setFont(large);
    grid->addWidget(m_pCode, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(control_text::kValidateInputLabel), this), 1, 0);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName("CodeEdit"); // control 1052
    grid->addWidget(m_pEdit, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8(control_text::kOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QString::fromUtf8(control_text::kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CValidateDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CValidateDlg::reject);
    layout->addWidget(buttons);
    m_pEdit->setFocus();
}

void CValidateDlg::accept()
{
    // A wrong code keeps the dialog open with the typed text.
    if (m_code.Accept(m_pEdit->text().toStdString())) QDialog::accept();
}
