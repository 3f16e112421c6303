#include "commcfg/canopen/CanGuardSetDlg.h"

#include "commcfg/canopen/CanOpenDialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CCanGuardSetDlg::CCanGuardSetDlg(int capability, uint16_t heartbeat, uint16_t guardTime, uint8_t lifeFactor,
                                 uint8_t errorControl, QWidget* parent)
    : QDialog(parent), m_logic(capability, heartbeat, guardTime, lifeFactor, errorControl)
{
    setWindowTitle(QStringLiteral("错误控制"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    const char* texts[3] = {"None", "使用Heartbeat协议", "使用Node Guarding协议"};
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        group->addButton(m_pRadio[i], i);
    }
    layout->addWidget(m_pRadio[0]);
    layout->addWidget(m_pRadio[1]);
    m_pHeartbeatGroup = new QGroupBox(this);
    auto* hg = new QGridLayout(m_pHeartbeatGroup);
    m_pHeartbeat = new QLineEdit(m_pHeartbeatGroup);
    hg->addWidget(new QLabel(QStringLiteral("节点Heartbeat生产时间:"), m_pHeartbeatGroup), 0, 0);
    hg->addWidget(m_pHeartbeat, 0, 1);
    hg->addWidget(new QLabel(QStringLiteral("毫秒"), m_pHeartbeatGroup), 0, 2);
    layout->addWidget(m_pHeartbeatGroup);
    layout->addWidget(m_pRadio[2]);
    m_pGuardGroup = new QGroupBox(this);
    auto* gg = new QGridLayout(m_pGuardGroup);
    m_pGuard = new QLineEdit(m_pGuardGroup);
    m_pLife = new QLineEdit(m_pGuardGroup);
    gg->addWidget(new QLabel(QStringLiteral("防护时间:"), m_pGuardGroup), 0, 0);
    gg->addWidget(m_pGuard, 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("毫秒"), m_pGuardGroup), 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("使用寿命系数:"), m_pGuardGroup), 1, 0);
    gg->addWidget(m_pLife, 1, 1);
    layout->addWidget(m_pGuardGroup);
    g_fAddCanOpenButtons(this, layout);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        Push();
        m_logic.Choose(id);
        Pull();
    });
    Pull();
}

void CCanGuardSetDlg::Pull()
{
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i]->setChecked(m_logic.Choice() == i);
        m_pRadio[i]->setEnabled(m_logic.RadioEnabled(i));
    }
    m_pHeartbeatGroup->setEnabled(m_logic.HeartbeatGroupEnabled());
    m_pGuardGroup->setEnabled(m_logic.GuardingGroupEnabled());
    m_pHeartbeat->setText(QString::fromStdString(m_logic.strHeartbeat));
    m_pGuard->setText(QString::fromStdString(m_logic.strGuardTime));
    m_pLife->setText(QString::fromStdString(m_logic.strLifeFactor));
}

void CCanGuardSetDlg::Push()
{
    m_logic.strHeartbeat = m_pHeartbeat->text().toStdString();
    m_logic.strGuardTime = m_pGuard->text().toStdString();
    m_logic.strLifeFactor = m_pLife->text().toStdString();
}

void CCanGuardSetDlg::accept()
{
    Push();
    if (m_logic.Ok()) QDialog::accept();
}
