/*
 * Builds the widgets of the wizard dialog and leaves the decisions to m_wizard. The constructor
 * lists the wizard's names and runs OnElementNameChange, which sets the number field, its
 * validator and the spin from what Field returns for the chosen name. On OK, accept joins both
 * inputs into one line with BuildLine and passes it to the document, whose answer decides whether
 * the dialog closes.
 */
#include "LadderSimpleWizardDlg.h"

#include "LadderDialogButtons.h"
#include "LadderDoc.h"
#include "MultiSpinCtr.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CLadderSimpleWizardDlg::CLadderSimpleWizardDlg(const std::string& mnemonic, int kind, CLadderDoc* doc,
                                               IInstLexer* instructions, QWidget* parent)
    : QDialog(parent), m_wizard(mnemonic, kind, instructions, CLadderDoc::HardwareReader()), m_pDoc(doc),
      m_pNames(new QComboBox(this)), m_pNumber(new QLineEdit(this)), m_pSpin(new CMultiSpinCtr(this))
{
    m_pNames->setObjectName(QStringLiteral("list1045"));
    m_pNumber->setObjectName(QStringLiteral("edit1065"));
    m_pSpin->setObjectName(QStringLiteral("spin1066"));
    m_pSpin->SetBuddy(m_pNumber);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("元件名称："), frame), 0, 0);
    grid->addWidget(m_pNames, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("元件编号："), frame), 1, 0);
    grid->addWidget(m_pNumber, 1, 1);
    grid->addWidget(m_pSpin, 1, 2);
    grid->setHorizontalSpacing(2);
    QDialogButtonBox* buttons = g_fLadderOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    for (const std::string& name : m_wizard.Names()) m_pNames->addItem(QString::fromStdString(name));
    connect(m_pNames, &QComboBox::currentIndexChanged, this, [this] { OnElementNameChange(); });
    // Qt selects the first name as soon as it is added, before the signal is connected, so
    // setCurrentIndex(0) changes nothing and emits nothing. The direct call is what fills the
    // number field on opening.
    if (m_pNames->count() > 0) {
        m_pNames->setCurrentIndex(0);
        OnElementNameChange();
    }
}

void CLadderSimpleWizardDlg::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void CLadderSimpleWizardDlg::OnElementNameChange()
{
    const CLadderSimpleWizard::structNumberField f = m_wizard.Field(m_pNames->currentText().toStdString());
    m_pNumber->setText(QString::fromStdString(f.strText));
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // A text such as 0.0 needs a point, which the digits pattern refuses, so the validator is
    // taken off for it. The pattern also accepts an empty field.
    if (f.bDigitsOnly)
        m_pNumber->setValidator(new QRegularExpressionValidator(digits, m_pNumber));
    else
        m_pNumber->setValidator(nullptr);
    m_pSpin->setVisible(f.bSpin);
    m_pSpin->setEnabled(f.bSpin);
    if (f.bHasRange) {
        m_pSpin->SetRange(static_cast<long>(f.nFirst), static_cast<long>(f.nLast));
        m_pSpin->SetBase(static_cast<int>(f.nBase));
    }
}

void CLadderSimpleWizardDlg::accept()
{
    const std::string line = m_wizard.BuildLine(m_pNames->currentText().toStdString(), m_pNumber->text().toStdString());
    // A null document counts as a refusal: QDialog::accept is skipped and both inputs stay as
    // typed.
    if (m_pDoc && m_pDoc->EnterBuiltLine(line)) QDialog::accept();
}
