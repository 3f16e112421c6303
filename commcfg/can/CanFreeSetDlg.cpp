/*
 * Connects the widgets of the dialog to a CCanFreeSet, which does the unpacking, checking and
 * packing. Pull fills the widgets from the logic and Push gathers them back. ShowRate runs after
 * each user change of the rate list or a bit-timing edit, and at the end of Pull, so that the
 * shown rate and the open edits match the logic.
 */
#include "commcfg/can/CanFreeSetDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

CCanFreeSetDlg::CCanFreeSetDlg(structCanPortSetting& setting, int port, bool qxnw, QWidget* parent)
    : CPortDialog(QStringLiteral("CAN自由口协议"), parent), m_logic(setting, port, qxnw)
{
    auto* rows = new QGridLayout;
    auto* group = new QGroupBox(QStringLiteral("设置"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("协议类型："), group), 0, 0);
    m_pFormat[0] = new QRadioButton(QStringLiteral("CAN2.0A"), group);
    m_pFormat[1] = new QRadioButton(QStringLiteral("CAN2.0B"), group);
    grid->addWidget(m_pFormat[0], 0, 1);
    grid->addWidget(m_pFormat[1], 0, 2);
    QStringList bauds;
    for (const char* baud : CCanFreeSet::k_baudTexts)
        bauds << QString::fromUtf8(baud);
    m_pBaud = List(bauds, group);
    grid->addWidget(new QLabel(QStringLiteral("波特率："), group), 1, 0);
    grid->addWidget(m_pBaud, 1, 1);
    m_pBRP = Number(group);
    m_pSEG1 = Number(group);
    m_pSEG2 = Number(group);
    m_pBRP->setMaxLength(qxnw ? 4 : 3);
    // Two digits are enough for SEG1's limit of 15 and one for SEG2's limit of 7.
    m_pSEG1->setMaxLength(2);
    m_pSEG2->setMaxLength(1);
    m_pRate = new QLineEdit(group);
    m_pRate->setReadOnly(true);
    m_pTimeout = Number(group);
    m_pTimeout->setMaxLength(5);
    const char* labels[5] = {"BRP：", "SEG1：", "SEG2：", "自定义波特率：", "帧超时时间："};
    QLineEdit* edits[5] = {m_pBRP, m_pSEG1, m_pSEG2, m_pRate, m_pTimeout};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), group), 2 + i, 0);
        grid->addWidget(edits[i], 2 + i, 1);
    }
    // The units belong to rows of the loop above: the rate is entry 3, so row 5, and the time-out
    // is entry 4, so row 6.
    grid->addWidget(new QLabel(QStringLiteral("KHz"), group), 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("ms"), group), 6, 2);
    m_pFormula = new QLabel(QString::fromStdString(m_logic.Formula()), group);
    grid->addWidget(m_pFormula, 7, 0, 1, 3);
    rows->addWidget(group, 0, 0);
    Finish(rows, true);
    // activated and textEdited report user actions only. If filling the widgets in Pull also ran
    // ShowRate, its Push would overwrite logic values that are not shown yet.
    connect(m_pBaud, &QComboBox::activated, this, [this] { ShowRate(); });
    for (QLineEdit* edit : {m_pBRP, m_pSEG1, m_pSEG2})
        connect(edit, &QLineEdit::textEdited, this, [this] { ShowRate(); });
    Pull();
}

void CCanFreeSetDlg::ShowRate()
{
    // The logic must have the current widget contents before it is asked. Choosing list position 7
    // then opens the three edits and shows their rate; any other position closes them and empties
    // the rate.
    Push();
    for (QLineEdit* edit : {m_pBRP, m_pSEG1, m_pSEG2})
        edit->setEnabled(m_logic.CustomEnabled());
    m_pRate->setText(QString::fromStdString(m_logic.RateText()));
}

void CCanFreeSetDlg::Pull()
{
    m_pFormat[m_logic.nFormat == 1 ? 1 : 0]->setChecked(true);
    Select(m_pBaud, m_logic.nBaud);
    SetText(m_pBRP, m_logic.strBRP);
    SetText(m_pSEG1, m_logic.strSEG1);
    SetText(m_pSEG2, m_logic.strSEG2);
    SetText(m_pTimeout, m_logic.strTimeout);
    // This has to come last, because ShowRate pushes the widgets back into the logic and would
    // bring back old texts for those not yet filled.
    ShowRate();
}

void CCanFreeSetDlg::Push()
{
    m_logic.nFormat = m_pFormat[1]->isChecked() ? 1 : 0;
    // currentIndex is -1 when nothing is selected, the same value nBaud uses for that.
    m_logic.nBaud = m_pBaud->currentIndex();
    m_logic.strBRP = Text(m_pBRP);
    m_logic.strSEG1 = Text(m_pSEG1);
    m_logic.strSEG2 = Text(m_pSEG2);
    m_logic.strTimeout = Text(m_pTimeout);
}

void CCanFreeSetDlg::OnDefaults()
{
    // Only the dialog's values change here; the port's block stays as it is until OK.
    m_logic.Defaults();
    Pull();
}

// Finds the edit that a refusal from OnOK names by its field number. A number outside the four
// gives nullptr.
QWidget* CCanFreeSetDlg::Field(int field)
{
    switch (field) {
    case CCanFreeSet::FIELD_BRP: return m_pBRP;
    case CCanFreeSet::FIELD_SEG1: return m_pSEG1;
    case CCanFreeSet::FIELD_SEG2: return m_pSEG2;
    case CCanFreeSet::FIELD_TIMEOUT: return m_pTimeout;
    default: return nullptr;
    }
}
