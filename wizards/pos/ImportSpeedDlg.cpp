/*
 * Asks for an acceleration time and two speeds, and closes with OK only once pos::CheckSpeeds
 * accepts them. The constructor fills the fields from the proposed texts, and accept() reads them
 * back, checks them and stores them for Speeds().
 */
#include "wizards/pos/ImportSpeedDlg.h"

#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSStrings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

CImportSpeedDlg::CImportSpeedDlg(const pos::structSegmentSpeeds& proposed, QWidget* parent)
    : QDialog(parent), m_speeds(proposed)
{
    setObjectName("ImportSpeeds");
    setWindowTitle(qs(g_fPOSString(40045)));
    auto* form = new QFormLayout(this);
    auto* intro = new QLabel(qs(g_fPOSString(40046)), this);
    intro->setWordWrap(true);
    form->addRow(intro);
    // The step page's fields, in its order and with its labels.
    const struct {
        // The address of the member pointer, so that the loop below can store each new edit in its
        // member.
        QLineEdit** edit;
        const std::string* text;
        int label;
        const char* name;
    } fields[] = {{&m_pStartSpeed, &proposed.strStartSpeed, 1056, "startSpeed"},
                  {&m_pMaxSpeed, &proposed.strMaxSpeed, 1057, "maxSpeed"},
                  {&m_pAccTime, &proposed.strAccTime, 1055, "accTime"}};
    for (const auto& f : fields) {
        *f.edit = new QLineEdit(qs(*f.text), this);
        (*f.edit)->setObjectName(f.name);
        (*f.edit)->setMaxLength(10);
        form->addRow(qs(g_fPOSString(f.label)), *f.edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // OK leads to this class's accept(), so the check runs before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportSpeedDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportSpeedDlg::reject);
}

// Null for a field without an edit here, so callers must test the result.
QLineEdit* CImportSpeedDlg::Field(pos::EnumSpeedField field) const
{
    switch (field) {
    case pos::EnumSpeedField::AccTime: return m_pAccTime;
    case pos::EnumSpeedField::StartSpeed: return m_pStartSpeed;
    case pos::EnumSpeedField::MaxSpeed: return m_pMaxSpeed;
    default: return nullptr;
    }
}

void CImportSpeedDlg::accept()
{
    // The values follow the order of the struct's members, which is not the order of the form.
    // Surrounding blanks are dropped before the check, and the trimmed texts are what gets stored.
    const pos::structSegmentSpeeds entered{m_pAccTime->text().trimmed().toStdString(),
                                           m_pStartSpeed->text().trimmed().toStdString(),
                                           m_pMaxSpeed->text().trimmed().toStdString()};
    // Left unset here and read only after a refusal, relying on CheckSpeeds to fill it in then.
    pos::EnumSpeedField field;
    if (const std::string refusal = pos::CheckSpeeds(entered, field); !refusal.empty()) {
        if (QLineEdit* edit = Field(field)) edit->setFocus();
        pos::Ask(this, refusal);
        return;
    }
    // Reached only when the check passes, so after a refusal or Cancel Speeds() still returns the
    // earlier values.
    m_speeds = entered;
    QDialog::accept();
}
