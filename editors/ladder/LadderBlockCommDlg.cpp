/*
 * Asks for a single line of comment text and lets OK through only when it is not empty, after
 * which the caller fetches it with GetText.
 */
#include "LadderBlockCommDlg.h"

#include "LadderDialogButtons.h"
#include "LadderDoc.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr unsigned k_nMsgEmpty = 62263;
constexpr int k_nMaxChars = 128;
} // namespace

CLadderBlockCommDlg::CLadderBlockCommDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), m_pEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("块注释"));
    m_pEdit->setObjectName(QStringLiteral("edit1123"));
    // The limit also applies to setText, so a longer initial text is cut to 128.
    m_pEdit->setMaxLength(k_nMaxChars);
    m_pEdit->setText(QString::fromStdString(text));
    m_pEdit->setMinimumWidth(320);
    QDialogButtonBox* buttons = g_fLadderOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
}

std::string CLadderBlockCommDlg::GetText() const { return m_pEdit->text().toStdString(); }

void CLadderBlockCommDlg::accept()
{
    // The text is not trimmed, so one made of blanks alone is accepted.
    if (m_pEdit->text().isEmpty()) {
        CLadderDoc::ShowMessage(k_nMsgEmpty);
        m_pEdit->setFocus();
        return;
    }
    QDialog::accept();
}
