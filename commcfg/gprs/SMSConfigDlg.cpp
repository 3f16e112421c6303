/*
 * Shows the fields of CSMSConfig as line edits and carries the typed text back. The constructor
 * lets the logic fill its strings, then builds one edit per string and remembers the pair under
 * its control id. On OK the edits are copied into the strings and the logic decides whether the
 * dialog may close; on Cancel nothing is copied. The dialog holds pointers into the logic object,
 * which therefore has to outlive it.
 */
#include "commcfg/gprs/SMSConfigDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSMSConfigDlg::CSMSConfigDlg(CSMSConfig& logic, QWidget* parent) : QDialog(parent), m_logic(logic)
{
    setObjectName("SMSConfigDlg");
    setWindowTitle(QString::fromUtf8("SMS配置"));
    // Must run before the edits are made, because addEdit takes the initial text from the strings
    // at that moment.
    m_logic.Init();
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QString::fromUtf8("触发元件     #"), this), 0, 0);
    head->addWidget(addEdit(CSMSConfig::k_nTriggerElementId, &m_logic.m_strTriggerElement, this), 0, 1);
    head->addWidget(new QLabel(QString::fromUtf8("SMS 密码"), this), 0, 2);
    QLineEdit* password = addEdit(CSMSConfig::k_nPasswordId, &m_logic.m_strPassword, this);
    // Qt also cuts a text that is already in the edit, so a longer stored password appears
    // shortened to eight units, and OK then takes the shortened one.
    password->setMaxLength(8);
    head->addWidget(password, 0, 3);
    head->addWidget(new QLabel(QString::fromStdString(m_logic.PasswordHint()), this), 0, 4);
    layout->addLayout(head);
    auto* groups = new QGridLayout;
    for (int g = 0; g < kSMSGroupCount; ++g) {
        CSMSConfig::structGroupFields& fields = m_logic.m_Groups[g];
        // Pads the one-based number to two digits, so g = 0 gives "报警组01".
        auto* box = new QGroupBox(QString::fromUtf8("报警组%1").arg(g + 1, 2, 10, QChar('0')), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QString::fromUtf8("组    名"), box), 0, 0);
        grid->addWidget(addEdit(CSMSConfig::NameId(g), &fields.strName, box), 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("发送次数"), box), 1, 0);
        grid->addWidget(addEdit(CSMSConfig::SendCountId(g), &fields.strSendCount, box), 1, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("触发元件  ="), box), 2, 0);
        grid->addWidget(addEdit(CSMSConfig::TriggerValueId(g), &fields.strTriggerValue, box), 2, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("BFM"), box), 3, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("用户自定义"), box), 3, 2);
        for (int r = 0; r < kSMSRowCount; ++r) {
            grid->addWidget(new QLabel(QString("#%1").arg(r + 1), box), 4 + r, 0);
            grid->addWidget(addEdit(CSMSConfig::RowNumberId(g, r), &fields.rowNumbers[r], box), 4 + r, 1);
            grid->addWidget(addEdit(CSMSConfig::RowTextId(g, r), &fields.rowTexts[r], box), 4 + r, 2);
        }
        // Three groups to a row: g = 4 lands in row 1, column 1.
        groups->addWidget(box, g / 3, g % 3);
    }
    layout->addLayout(groups);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSMSConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSMSConfigDlg::reject);
    layout->addWidget(buttons);
}

// Registers the edit with the string it stands for. The pointer stays valid because the strings
// are members of the logic object, held in fixed arrays. Ids must be unique, as a second edit with
// the same id would replace the first in the map and no longer be copied back.
QLineEdit* CSMSConfigDlg::addEdit(int controlId, std::string* field, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::fromStdString(*field), parent);
    edit->setObjectName(QString::number(controlId));
    m_edits[controlId] = {edit, field};
    return edit;
}

// Returns null for an id without an edit.
QLineEdit* CSMSConfigDlg::Edit(int controlId) const
{
    auto it = m_edits.find(controlId);
    return it == m_edits.end() ? nullptr : it->second.first;
}

void CSMSConfigDlg::accept()
{
    // The strings take the edits' text even if the check then refuses it. That does no harm to the
    // configuration, since OnOK writes the working copy only after its check has passed.
    for (auto& [id, edit] : m_edits) *edit.second = edit.first->text().toStdString();
    if (m_logic.OnOK()) {
        QDialog::accept();
        return;
    }
    // Reached after a refusal, once the prompter has shown the message. The dialog stays open,
    // with the text at fault selected so that typing replaces it.
    if (QLineEdit* edit = Edit(m_logic.FocusField())) {
        edit->setFocus();
        edit->selectAll();
    }
}
