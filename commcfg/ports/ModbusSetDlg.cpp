/*
 * Shows the controls of the Modbus dialog and passes every decision to m_logic. Pull copies the
 * logic's members into the controls and sets which are enabled; Push copies the controls back. The
 * constructor loads the record into the logic and pulls once. After that, a change of framing,
 * parity or role runs a Push, the matching handler and a Pull, while OK goes through the base
 * class to Accept.
 */
#include "commcfg/ports/ModbusSetDlg.h"

#include "model/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CModbusSetDlg::CModbusSetDlg(structSerialPortSetting& record, int portKind, const CModbusSet::structModel& model,
                             QWidget* parent)
    : CPortDialog(QStringLiteral("Modbus协议"), parent), m_record(record), m_logic(portKind, model)
{
    auto* rows = new QGridLayout;
    QStringList stations;
    // Entry 0 is station 1, the offset that the logic's Load and OnOK count on.
    for (int i = 1; i <= 247; ++i)
        stations << QString::number(i);
    QStringList framings{QString::fromStdString(g_fLoadString(63110))};
    // The second entry appears only where the model offers ASCII, so the list's length agrees with
    // the range OnOK accepts.
    if (m_logic.FramingCount() > 1)
        framings << QString::fromStdString(g_fLoadString(63111));
    m_pBaud = BaudList(m_logic.BaudCount(), this);
    m_pParity = ParityList(this);
    m_pDataBits = List({"8", "7"}, this);
    m_pStopBits = List({"1", "2"}, this);
    m_pRole = List({QStringLiteral("从站"), QStringLiteral("主站")}, this);
    m_pStation = List(stations, this);
    m_pFraming = List(framings, this);
    m_pTimeout = Number(this);
    m_pRetries = Number(this);
    // Labels and fields are paired by index and the index is the grid row, so both arrays must
    // change together. The "ms" below sits in row 7, beside the time-out.
    const char* labels[9] = {"波特率", "奇偶校验", "数据位", "停止位", "主/从方式", "站号", "传送模式",
                             "主模式的超时时间", "重试次数"};
    QWidget* fields[9] = {m_pBaud, m_pParity, m_pDataBits, m_pStopBits, m_pRole, m_pStation, m_pFraming,
                          m_pTimeout, m_pRetries};
    for (int i = 0; i < 9; ++i) {
        rows->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        rows->addWidget(fields[i], i, 1);
    }
    rows->addWidget(new QLabel(QStringLiteral("ms"), this), 7, 2);
    Finish(rows, true);

    // Makes a slot for a logic handler. Push must come first, or the Pull at the end would put
    // back old values over what the user has typed in other fields.
    auto changed = [this](void (CModbusSet::*handler)()) {
        return [this, handler] {
            Push();
            (m_logic.*handler)();
            Pull();
        };
    };
    // activated fires only for a user's choice, so the selections made in Pull do not start these
    // handlers again.
    connect(m_pFraming, &QComboBox::activated, this, changed(&CModbusSet::OnFramingChanged));
    connect(m_pParity, &QComboBox::activated, this, changed(&CModbusSet::OnParityChanged));
    connect(m_pRole, &QComboBox::activated, this, changed(&CModbusSet::OnRoleChanged));
    m_logic.Load(record);
    Pull();
}

void CModbusSetDlg::Pull()
{
    Select(m_pBaud, m_logic.nBaud);
    Select(m_pParity, m_logic.nParity);
    Select(m_pDataBits, m_logic.nDataBits);
    Select(m_pStopBits, m_logic.nStopBits);
    Select(m_pRole, m_logic.nRole);
    Select(m_pStation, m_logic.nStation);
    Select(m_pFraming, m_logic.nFraming);
    SetText(m_pTimeout, m_logic.strTimeout);
    SetText(m_pRetries, m_logic.strRetries);
    // Done on each Pull, so a change of role opens or closes the time-out and retries at once.
    m_pRole->setEnabled(m_logic.bRoleEnabled);
    m_pTimeout->setEnabled(m_logic.MasterFieldsEnabled());
    m_pRetries->setEnabled(m_logic.MasterFieldsEnabled());
}

void CModbusSetDlg::Push()
{
    m_logic.nBaud = m_pBaud->currentIndex();
    m_logic.nParity = m_pParity->currentIndex();
    m_logic.nDataBits = m_pDataBits->currentIndex();
    m_logic.nStopBits = m_pStopBits->currentIndex();
    m_logic.nRole = m_pRole->currentIndex();
    m_logic.nStation = m_pStation->currentIndex();
    m_logic.nFraming = m_pFraming->currentIndex();
    m_logic.strTimeout = Text(m_pTimeout);
    m_logic.strRetries = Text(m_pRetries);
}

void CModbusSetDlg::OnDefaults()
{
    m_logic.Defaults();
    Pull();
}

// Covers the three fields that the logic's OnOK can refuse; another number gives null and moves no
// focus.
QWidget* CModbusSetDlg::Field(int field)
{
    switch (field) {
    case CModbusSet::FIELD_FRAMING: return m_pFraming;
    case CModbusSet::FIELD_TIMEOUT: return m_pTimeout;
    case CModbusSet::FIELD_RETRIES: return m_pRetries;
    default: return nullptr;
    }
}
