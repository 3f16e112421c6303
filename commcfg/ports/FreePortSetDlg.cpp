/*
 * Lays out the free-port controls and copies values between them and CFreePortSet, which does the
 * conversion and the checks. Pull writes the logic's members to the widgets and Push reads them
 * back. Accept looks at the logic alone, so edits count only after a Push. The caller's record is
 * held by reference and must outlive the dialog.
 */
#include "commcfg/ports/FreePortSetDlg.h"


#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CFreePortSetDlg::CFreePortSetDlg(structSerialPortSetting& record, int portKind, bool highLowByte, bool highSpeed,
                                 QWidget* parent)
    : CPortDialog(QStringLiteral("自由口协议"), parent), m_record(record), m_logic(portKind, highLowByte, highSpeed)
{
    auto* rows = new QGridLayout;
    m_pBaud = BaudList(m_logic.BaudCount(), this);
    m_pParity = ParityList(this);
    m_pDataBits = List({"8", "7"}, this);
    m_pStopBits = List({"1", "2"}, this);
    m_pValidBytes = List({QStringLiteral("低字节有效"), QStringLiteral("高低字节有效")}, this);
    m_pValidBytesLabel = new QLabel(QStringLiteral("有效字节"), this);
    const char* labels[4] = {"波特率", "奇偶校验", "数据位", "停止位"};
    QComboBox* lists[4] = {m_pBaud, m_pParity, m_pDataBits, m_pStopBits};
    for (int i = 0; i < 4; ++i) {
        rows->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        rows->addWidget(lists[i], i, 1);
    }
    rows->addWidget(m_pValidBytesLabel, 4, 0);
    rows->addWidget(m_pValidBytes, 4, 1);
    // A hidden list is still filled and read back, so the stored valid-bytes bit survives OK on a
    // model that does not show it.
    m_pValidBytesLabel->setVisible(m_logic.ValidBytesShown());
    m_pValidBytes->setVisible(m_logic.ValidBytesShown());
    const char* checks[4] = {"允许起始字符检测", "允许结束字符检测", "字符间超时", "帧间超时"};
    for (int i = 0; i < 4; ++i) {
        m_pCheck[i] = new QCheckBox(QString::fromUtf8(checks[i]), this);
        m_pValue[i] = Number(this);
        rows->addWidget(m_pCheck[i], 5 + i, 0);
        rows->addWidget(m_pValue[i], 5 + i, 1);
        if (i >= 2)
            rows->addWidget(new QLabel(QStringLiteral("ms"), this), 5 + i, 2);
        connect(m_pCheck[i], &QCheckBox::toggled, m_pValue[i], &QLineEdit::setEnabled);
    }
    Finish(rows, true);
    // Loading waits until the widgets exist, because Pull writes to them.
    m_logic.Load(record);
    Pull();
}

void CFreePortSetDlg::Pull()
{
    Select(m_pBaud, m_logic.nBaud);
    Select(m_pParity, m_logic.nParity);
    Select(m_pDataBits, m_logic.nDataBits);
    Select(m_pStopBits, m_logic.nStopBits);
    Select(m_pValidBytes, m_logic.nValidBytes);
    for (int i = 0; i < 4; ++i) {
        m_pCheck[i]->setChecked(m_logic.bCheck[i]);
        // toggled is emitted only when the tick changes, so clearing a box that is already clear
        // would not reach the edit. The enabled state is therefore set here as well.
        m_pValue[i]->setEnabled(m_logic.FieldEnabled(i));
        SetText(m_pValue[i], m_logic.strValue[i]);
    }
}

void CFreePortSetDlg::Push()
{
    m_logic.nBaud = m_pBaud->currentIndex();
    // currentIndex is -1 when nothing is selected; OnOK stores that as no parity.
    m_logic.nParity = m_pParity->currentIndex();
    m_logic.nDataBits = m_pDataBits->currentIndex();
    m_logic.nStopBits = m_pStopBits->currentIndex();
    m_logic.nValidBytes = m_pValidBytes->currentIndex();
    for (int i = 0; i < 4; ++i) {
        m_logic.bCheck[i] = m_pCheck[i]->isChecked();
        m_logic.strValue[i] = Text(m_pValue[i]);
    }
}

void CFreePortSetDlg::OnDefaults()
{
    // Only the logic and the widgets change here; m_record waits for Accept.
    m_logic.Defaults();
    Pull();
}

QWidget* CFreePortSetDlg::Field(int field)
{
    // Finds the edit a refusal names: 1054 gives m_pValue[2], and a number not in k_fields gives
    // null.
    for (int i = 0; i < 4; ++i)
        if (CFreePortSet::k_fields[i] == field)
            return m_pValue[i];
    return nullptr;
}
