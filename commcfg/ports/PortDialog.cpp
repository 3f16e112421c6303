/*
 * Provides the frame shared by the port and module dialogs. A derived constructor creates its
 * controls, hands the grid to Finish and then fills the controls itself. On OK the base runs Push,
 * then Accept, and either closes the dialog or reports the refusal and focuses the control that
 * Field names.
 */
#include "commcfg/ports/PortDialog.h"

#include "commcfg/ports/PortFormat.h"
#include "docview/EditorHost.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

platform::IPrompter& g_fPortPrompter()
{
    return g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
}

CPortDialog::CPortDialog(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
}

// Call once, after the rows are built: it installs the dialog's layout and creates the buttons
// that Buttons() returns.
void CPortDialog::Finish(QGridLayout* rows, bool defaultsButton)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    if (defaultsButton) {
        // A button with ResetRole triggers neither accepted nor rejected, so the dialog stays open
        // after the defaults are set.
        QPushButton* defaults = m_pButtons->addButton(QStringLiteral("默认值"), QDialogButtonBox::ResetRole);
        connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    }
    // Goes to this class's OnOK rather than straight to QDialog::accept, so that a refusal can
    // keep the dialog open.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_pButtons);
}

bool CPortDialog::OnOK()
{
    Push();
    const std::optional<structPageError> refusal = Accept();
    if (!refusal) {
        accept();
        return true;
    }
    g_fPortPrompter().Message(refusal->Text(), platform::EnumPromptIcon::Warning);
    if (QWidget* field = Field(refusal->nField)) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
    return false;
}

QComboBox* CPortDialog::List(const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    return list;
}

QComboBox* CPortDialog::BaudList(int count, QWidget* parent)
{
    QStringList bauds;
    // The limit of 8 keeps the index inside k_baudTexts; a count of 6 ends the list at "38400".
    for (int i = 0; i < count && i < 8; ++i)
        bauds << k_baudTexts[i];
    return List(bauds, parent);
}

QComboBox* CPortDialog::ParityList(QWidget* parent)
{
    return List({QStringLiteral("不校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验")}, parent);
}

QLineEdit* CPortDialog::Number(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(15);
    // The pattern also matches empty text, so the logic must be ready for an empty string.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

void CPortDialog::Select(QComboBox* list, int position)
{
    // A position off the list becomes -1, shown as no selection, and Push reads it back as -1.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

void CPortDialog::SetText(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
}

std::string CPortDialog::Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}
