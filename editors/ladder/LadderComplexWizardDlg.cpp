#include "LadderComplexWizardDlg.h"

#include "LadderDialogButtons.h"
#include "LadderDoc.h"
#include "MultiSpinCtr.h"

#include "docview/EditorHost.h"
#include "help/HelpContexts.h"
#include "model/DCenter.h"
#include "model/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned k_nMsgBadInstruction = 62207;
constexpr unsigned k_nMsgHelpTip = 63085;

QString q(const std::string& text) { return QString::fromStdString(text); }

void setDigitsOnly(QLineEdit* edit, bool on)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    if (on)
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    else
        edit->setValidator(nullptr);
}

bool isItem(const QComboBox* list)
{
    return list->currentIndex() >= 0 && list->findText(list->currentText(), Qt::MatchExactly) >= 0;
}

} // namespace

CLadderComplexWizardDlg::CLadderComplexWizardDlg(CLadderDoc* doc, IInstLexer* instructions, int mode,
                                                 const std::string& initial, QWidget* parent)
    : QDialog(parent), m_wizard(mode, instructions, CLadderDoc::HardwareReader()), m_pDoc(doc), m_strInitial(initial),
      m_pGroups(new QComboBox(this)), m_pInstructions(new QComboBox(this)), m_pHelp(new QToolButton(this)),
      m_pDescription(new QLabel(this))
{
    m_pGroups->setObjectName(QStringLiteral("list1045"));
    m_pInstructions->setObjectName(QStringLiteral("list1067"));
    m_pHelp->setToolTip(q(g_fLoadString(k_nMsgHelpTip)));
    m_pHelp->setText(QStringLiteral("?"));
    m_pHelp->setObjectName(QStringLiteral("button1055"));
    connect(m_pHelp, &QToolButton::clicked, this, [this] { ShowInstructionHelp(); });
    // Modal to the main window only, so that the help window it opens can be read and scrolled meanwhile.
    setWindowModality(Qt::WindowModal);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("指令类别："), this), 0, 0);
    head->addWidget(m_pGroups, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("指令名称："), this), 1, 0);
    head->addWidget(m_pInstructions, 1, 1);
    head->addWidget(m_pHelp, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("指令描述："), this), 2, 0);
    head->addWidget(m_pDescription, 2, 1, 1, 2);

    auto* grid = new QGridLayout;
    for (int r = 0; r < CLadderComplexWizard::k_nRows; ++r) {
        structRowControls& row = m_rows[static_cast<size_t>(r)];
        row.pCaption = new QLabel(this);
        row.pKinds = new QComboBox(this);
        row.pValueLabel = new QLabel(this);
        row.pValue = new QLineEdit(this);
        row.pValueSpin = new CMultiSpinCtr(this);
        row.pGroupLabel = new QLabel(QStringLiteral("n值"), this);
        row.pGroup = new QLineEdit(this);
        row.pGroupSpin = new CMultiSpinCtr(this);
        row.pIndexLabel = new QLabel(QStringLiteral("变址"), this);
        row.pIndex = new QLineEdit(this);
        row.pIndexSpin = new CMultiSpinCtr(this);
        row.pValueSpin->SetBuddy(row.pValue);
        row.pGroupSpin->SetBuddy(row.pGroup);
        row.pIndexSpin->SetBuddy(row.pIndex);
        setDigitsOnly(row.pGroup, true);
        setDigitsOnly(row.pIndex, true);
        int c = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{row.pCaption, row.pKinds, row.pValueLabel, row.pValue,
                                                          row.pValueSpin, row.pGroupLabel, row.pGroup, row.pGroupSpin,
                                                          row.pIndexLabel, row.pIndex, row.pIndexSpin})
            grid->addWidget(w, r, c++);
        connect(row.pKinds, &QComboBox::currentIndexChanged, this, [this, r] { OnKindChange(r); });
    }
    QDialogButtonBox* buttons = g_fLadderOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Initial filling.
    for (const auto& g : m_wizard.Groups()) m_pGroups->addItem(q(g.strCaption), g.nType);
    m_pGroups->setEnabled(mode == CLadderComplexWizard::MODE_APPLICATION);
    connect(m_pGroups, &QComboBox::currentIndexChanged, this, [this] { OnGroupChange(); });
    connect(m_pInstructions, &QComboBox::currentIndexChanged, this, [this] { OnInstructionChange(); });
    if (m_pGroups->count() > 0) {
        const QSignalBlocker block(m_pGroups);
        m_pGroups->setCurrentIndex(0);
        OnGroupChange();
    }
    for (structRowControls& row : m_rows) HideRow(row), row.pCaption->hide(), row.pKinds->hide();
    m_nValueWidth = m_rows[0].pValue->sizeHint().width();
    if (!m_strInitial.empty()) {
        const QString initialText = q(m_strInitial);
        for (int i = 0; i < m_pInstructions->count(); ++i)
            if (m_pInstructions->itemText(i).startsWith(initialText, Qt::CaseInsensitive)) {
                m_pInstructions->setCurrentIndex(i);
                OnInstructionChange();
                break;
            }
    }
}

void CLadderComplexWizardDlg::ShowInstructionHelp()
{
    IEditorHost* host = g_fEditorHost();
    if (!host) return;
    const std::string name = m_pInstructions->currentText().toStdString();
    if (!name.empty()) host->ShowHelpKeyword(name);
    else host->ShowHelpContext(help::k_nInstructionWizardContext);
}

void CLadderComplexWizardDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowInstructionHelp();
        return event->accept();
    }
    QDialog::keyPressEvent(event);
}

void CLadderComplexWizardDlg::SetCaption(const std::string& caption) { setWindowTitle(q(caption)); }

int CLadderComplexWizardDlg::ShownRows() const
{
    int n = 0;
    for (const structRowControls& row : m_rows) n += row.bShown ? 1 : 0;
    return n;
}

void CLadderComplexWizardDlg::HideRow(structRowControls& row)
{
    for (QWidget* w : std::initializer_list<QWidget*>{row.pValueLabel, row.pValue, row.pValueSpin, row.pGroupLabel,
                                                      row.pGroup, row.pGroupSpin, row.pIndexLabel, row.pIndex,
                                                      row.pIndexSpin})
        w->hide();
    row.pValueSpin->setEnabled(false);
    row.bValue = row.bGroup = row.bIndex = false;
}

void CLadderComplexWizardDlg::OnGroupChange()
{
    for (structRowControls& row : m_rows) {
        HideRow(row);
        row.pCaption->hide();
        row.pKinds->hide();
        row.bShown = false;
    }
    const QSignalBlocker block(m_pInstructions);
    m_pInstructions->clear();
    m_strCurrent.clear();
    m_pDescription->clear();
    if (m_pGroups->currentIndex() < 0) return;
    const int type = m_pGroups->currentData().toInt();
    for (const std::string& name : m_wizard.Instructions(type)) m_pInstructions->addItem(q(name));
    m_pInstructions->setCurrentIndex(-1);
}

void CLadderComplexWizardDlg::OnInstructionChange()
{
    const std::string text = m_pInstructions->currentText().toStdString();
    if (text == m_strCurrent) return;
    m_strCurrent = text;
    if (m_pInstructions->currentIndex() < 0) return;
    BuildRows();
}

void CLadderComplexWizardDlg::BuildRows()
{
    for (structRowControls& row : m_rows) {
        HideRow(row);
        row.pCaption->hide();
        row.pKinds->hide();
        row.bShown = false;
        row.strLastKind.clear();
        row.strElement.clear();
    }
    m_pDescription->setText(q(m_wizard.Description(m_strCurrent)));
    const std::vector<CLadderComplexWizard::structRow> rows = m_wizard.Rows(m_strCurrent);
    for (size_t r = 0; r < rows.size() && r < m_rows.size(); ++r) {
        structRowControls& row = m_rows[r];
        row.pCaption->setText(q(rows[r].strCaption));
        const QSignalBlocker block(row.pKinds);
        row.pKinds->clear();
        for (const auto& kind : rows[r].kinds) row.pKinds->addItem(q(kind.strText), kind.bIndexable ? 1 : 0);
        row.pKinds->setCurrentIndex(-1);
        row.pCaption->show();
        row.pKinds->show();
        row.bShown = true;
    }
}

void CLadderComplexWizardDlg::OnKindChange(int r)
{
    structRowControls& row = m_rows[static_cast<size_t>(r)];
    const std::string kind = row.pKinds->currentText().toStdString();
    if (kind == row.strLastKind) return;
    row.strLastKind = kind;
    HideRow(row);
    row.strElement.clear();
    row.pValue->setText(QStringLiteral("0"));
    row.pGroup->setText(QStringLiteral("1"));
    row.pIndex->clear();
    if (row.pKinds->currentIndex() < 0) return;
    const CLadderComplexWizard::structRowFields f = m_wizard.Prepare(m_strCurrent, r + 1, kind);
    if (m_nValueWidth > 0) row.pValue->setFixedWidth(f.bNarrow ? m_nValueWidth - 2 : m_nValueWidth);
    setDigitsOnly(row.pValue, f.bDigitsOnly);
    row.pValue->setMaxLength(f.nValueLimit);
    row.pValue->setText(q(f.strValue));
    row.pValueLabel->setText(q(f.strValueLabel));
    row.pValueLabel->show();
    row.pValue->show();
    row.bValue = true;
    if (f.bGroupSize) {
        row.pGroup->setText(QString::number(f.nGroupMax));
        row.pGroupSpin->SetRange(f.nGroupMin, f.nGroupMax);
        row.pGroupSpin->SetBase(10);
        row.pGroupLabel->show();
        row.pGroup->show();
        row.pGroupSpin->show();
        row.bGroup = true;
    }
    if (f.bValueRange) {
        row.pValueSpin->SetRange(static_cast<long>(f.nValueFirst), static_cast<long>(f.nValueLast));
        row.pValueSpin->SetBase(static_cast<int>(f.nValueBase));
    }
    if (f.bValueSpin) {
        row.pValueSpin->show();
        row.pValueSpin->setEnabled(true);
    }
    if (f.bIndex) {
        if (f.bIndexRange) {
            row.pIndexSpin->SetRange(static_cast<long>(f.nIndexFirst), static_cast<long>(f.nIndexLast));
            row.pIndexSpin->SetBase(static_cast<int>(f.nIndexBase));
        }
        row.pIndexLabel->show();
        row.pIndex->show();
        row.pIndexSpin->show();
        row.bIndex = true;
    }
    row.strElement = f.strElement;
    if (f.bQuotes) {
        row.pValue->setFocus();
        row.pValue->setCursorPosition(1);
    }
}

std::string CLadderComplexWizardDlg::CurrentLine()
{
    if (!isItem(m_pInstructions)) {
        m_pInstructions->setFocus();
        return {};
    }
    std::vector<std::string> operands;
    for (structRowControls& row : m_rows) {
        if (!row.bShown) continue;
        if (!isItem(row.pKinds)) {
            row.pKinds->setFocus();
            return {};
        }
        CLadderComplexWizard::structRowEntry e;
        e.strKind = row.pKinds->currentText().toStdString();
        e.strElement = row.strElement;
        e.bGroupSize = row.bGroup;
        e.strGroupSize = row.pGroup->text().toStdString();
        e.bValue = row.bValue;
        e.strValue = row.pValue->text().toStdString();
        e.bIndex = row.bIndex;
        e.strIndex = row.pIndex->text().toStdString();
        const std::string op = CLadderComplexWizard::OperandText(e);
        if (op.empty()) {
            (e.bGroupSize && e.strGroupSize.empty() ? row.pGroup : row.pValue)->setFocus();
            return {};
        }
        operands.push_back(op);
    }
    return CLadderComplexWizard::BuildLine(m_pInstructions->currentText().toStdString(), operands);
}

void CLadderComplexWizardDlg::accept()
{
    const std::string line = CurrentLine();
    if (line.empty()) {
        CLadderDoc::ShowMessage(k_nMsgBadInstruction);
        return;
    }
    if (m_pDoc && m_pDoc->EnterBuiltLine(line)) QDialog::accept();
}
