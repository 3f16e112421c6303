#include "commcfg/can/CanSlaveDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CCanSlaveDlg::CCanSlaveDlg(const uint16_t words[3], QWidget* parent)
    : CPortDialog(QStringLiteral("CANOpen 从站设置"), parent), m_logic(words)
{
    auto* rows = new QGridLayout;
    auto* group = new QGroupBox(QStringLiteral("总线参数"), this);
    auto* grid = new QGridLayout(group);
    m_pNode = Number(group);
    QStringList bauds;
    for (const char* baud : CCanSlaveSet::k_baudTexts)
        bauds << baud;
    m_pBaud = List(bauds, group);
    m_pCobId = new QLineEdit(group);
    m_pPeriod = Number(group);
    m_pCobId->setEnabled(false);
    m_pPeriod->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("从站站号:"), group), 0, 0);
    grid->addWidget(m_pNode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("传送速度:"), group), 1, 0);
    grid->addWidget(m_pBaud, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("位/秒"), group), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("同步消息 COB-ID:"), group), 2, 0);
    grid->addWidget(m_pCobId, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("同步消息周期:"), group), 3, 0);
    grid->addWidget(m_pPeriod, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("毫秒"), group), 3, 2);
    rows->addWidget(group, 0, 0);
    Finish(rows, false);
    Pull();
}

void CCanSlaveDlg::Pull()
{
    SetText(m_pNode, m_logic.strNode);
    Select(m_pBaud, m_logic.nBaud);
    SetText(m_pCobId, m_logic.strCobId);
    SetText(m_pPeriod, m_logic.strPeriod);
}

void CCanSlaveDlg::Push()
{
    m_logic.strNode = Text(m_pNode);
    m_logic.nBaud = m_pBaud->currentIndex();
    m_logic.strPeriod = Text(m_pPeriod);
}

QWidget* CCanSlaveDlg::Field(int field)
{
    switch (field) {
    case CCanSlaveSet::FIELD_NODE: return m_pNode;
    case CCanSlaveSet::FIELD_BAUD: return m_pBaud;
    case CCanSlaveSet::FIELD_PERIOD: return m_pPeriod;
    default: return nullptr;
    }
}
