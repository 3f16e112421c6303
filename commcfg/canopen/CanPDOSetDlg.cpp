#include "commcfg/canopen/CanPDOSetDlg.h"

#include "commcfg/canopen/CanOpenDialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CCanPDOSetDlg::CCanPDOSetDlg(uint8_t type, uint16_t inhibit, uint16_t event, int mask, QWidget* parent)
    : QDialog(parent), m_logic(type, inhibit, event, mask)
{
    setWindowTitle(QStringLiteral("PDO"));
    auto* layout = new QVBoxLayout(this);
    auto* typeGroup = new QGroupBox(QStringLiteral("传输类型"), this);
    auto* tg = new QGridLayout(typeGroup);
    const char* texts[4] = {"同步非循环(0)", "同步循环(1-240)", "异步(制造商事件) (254)", "异步(配置文件事件) (255)"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(texts[i]), typeGroup);
        group->addButton(m_pRadio[i], i);
    }
    m_pSync = new QLineEdit(typeGroup);
    m_pSync->setValidator(new QIntValidator(0, 999, m_pSync));
    m_pSyncLabel = new QLabel(QStringLiteral("x 同步周期"), typeGroup);
    tg->addWidget(m_pRadio[0], 0, 0);
    tg->addWidget(m_pRadio[1], 1, 0);
    tg->addWidget(m_pSync, 1, 1);
    tg->addWidget(m_pSyncLabel, 1, 2);
    tg->addWidget(m_pRadio[2], 2, 0);
    tg->addWidget(m_pRadio[3], 3, 0);
    layout->addWidget(typeGroup);
    auto* propGroup = new QGroupBox(QStringLiteral("属性"), this);
    auto* pg = new QGridLayout(propGroup);
    m_pInhibit = new QLineEdit(propGroup);
    m_pEvent = new QLineEdit(propGroup);
    pg->addWidget(new QLabel(QStringLiteral("抑制时间(0-65535):"), propGroup), 0, 0);
    pg->addWidget(m_pInhibit, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("x 100 微秒"), propGroup), 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("事件定时器(0-65535):"), propGroup), 1, 0);
    pg->addWidget(m_pEvent, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("毫秒"), propGroup), 1, 2);
    layout->addWidget(propGroup);
    g_fAddCanOpenButtons(this, layout);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        Push();
        m_logic.ChooseRadio(static_cast<CCanPDOSet::EnumRadio>(id));
        Pull();
    });
    Pull();
}

void CCanPDOSetDlg::Pull()
{
    for (int i = 0; i < 4; ++i) {
        m_pRadio[i]->setChecked(m_logic.Radio() == i);
        m_pRadio[i]->setEnabled(m_logic.RadiosEnabled());
    }
    m_pSync->setText(QString::fromStdString(m_logic.strSyncCount));
    m_pSync->setEnabled(m_logic.SyncCountEnabled());
    m_pSyncLabel->setEnabled(m_logic.SyncCountEnabled());
    m_pInhibit->setText(QString::fromStdString(m_logic.strInhibit));
    m_pInhibit->setEnabled(m_logic.InhibitEnabled());
    m_pEvent->setText(QString::fromStdString(m_logic.strEvent));
    m_pEvent->setEnabled(m_logic.EventEnabled());
}

void CCanPDOSetDlg::Push()
{
    m_logic.strSyncCount = m_pSync->text().toStdString();
    m_logic.strInhibit = m_pInhibit->text().toStdString();
    m_logic.strEvent = m_pEvent->text().toStdString();
}

void CCanPDOSetDlg::accept()
{
    Push();
    if (m_logic.Ok()) QDialog::accept();
}
