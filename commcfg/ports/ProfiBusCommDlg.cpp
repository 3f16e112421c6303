/*
 * Lays out two number edits and moves their text to and from the logic, which has already read the
 * module when the constructor calls Pull. Push runs when OK is pressed, before the logic's check.
 */
#include "commcfg/ports/ProfiBusCommDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CProfiBusCommDlg::CProfiBusCommDlg(CCommProfibus& module, IHWLexer* hardware, QWidget* parent)
    : CPortDialog(QStringLiteral("Profibus模块配置"), parent), m_logic(module, hardware)
{
    auto* rows = new QGridLayout;
    m_pID = Number(this);
    m_pStart = Number(this);
    rows->addWidget(new QLabel(QStringLiteral("对应的模块ID："), this), 0, 0);
    rows->addWidget(m_pID, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("BFM区对应的起始D元件："), this), 1, 0);
    rows->addWidget(m_pStart, 1, 1);
    // No defaults button, so the base's empty OnDefaults is enough.
    Finish(rows, false);
    Pull();
}

void CProfiBusCommDlg::Pull()
{
    SetText(m_pID, m_logic.strID);
    SetText(m_pStart, m_logic.strStart);
}

void CProfiBusCommDlg::Push()
{
    m_logic.strID = Text(m_pID);
    m_logic.strStart = Text(m_pStart);
}

// Both of the logic's field numbers have an edit, so each refusal puts the focus on one.
QWidget* CProfiBusCommDlg::Field(int field)
{
    return field == CProfiBusComm::FIELD_ID ? m_pID : field == CProfiBusComm::FIELD_BFMSTART ? m_pStart : nullptr;
}
