#include "wizards/pos/CoordMoveDlg.h"

#include "wizards/pos/POSStrings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

CCoordMoveDlg::CCoordMoveDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("CoordMove");
    setWindowTitle(QString::fromStdString(g_fPOSString(40002)));
    auto* form = new QFormLayout(this);
    const QRegularExpression number("-?[0-9]{0,7}|[0-9]{0,8}");
    for (QLineEdit** edit : {&m_pX, &m_pY}) {
        *edit = new QLineEdit("0", this);
        (*edit)->setMaxLength(8);
        (*edit)->setValidator(new QRegularExpressionValidator(number, *edit));
    }
    form->addRow(QString::fromStdString(g_fPOSString(40003)), m_pX);
    form->addRow(QString::fromStdString(g_fPOSString(40004)), m_pY);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCoordMoveDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCoordMoveDlg::reject);
}

void CCoordMoveDlg::accept()
{
    // An empty edit or a lone "-" moves nothing along its axis.
    m_nX = m_pX->text().toInt();
    m_nY = m_pY->text().toInt();
    QDialog::accept();
}
