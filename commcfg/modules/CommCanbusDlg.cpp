#include "commcfg/modules/CommCanbusDlg.h"

#include "platform/Prompter.h"
#include "platform/qt/ChildWidgetTeardown.h"
#include "tables/gridview/GridTableWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

CCommCanbusDlg::CCommCanbusDlg(CCommCANBUS& module, IHWLexer* hardware, QWidget* parent)
    : CPortDialog(QStringLiteral("CANBUS通信模块配置"), parent), m_logic(module, hardware)
{
    auto* rows = new QGridLayout;
    auto* group = new QGroupBox(QStringLiteral("通信参数"), this);
    auto* grid = new QGridLayout(group);
    m_pFrameType = List({QStringLiteral("CAN2.0B"), QStringLiteral("CAN2.0A"), QString()}, group);
    m_pBaud = List({"5", "10", "20", "50", "100", "125", "250"}, group);
    m_pBaud->setEditable(true);
    m_pTransfer = List({QStringLiteral("协议传输"), QStringLiteral("透明传输")}, group);
    m_pFilter = List({QStringLiteral("不滤波"), QStringLiteral("掩码滤波"), QStringLiteral("指定ID滤波")}, group);
    m_pFirstD = Number(group);
    m_pMask = new QLineEdit(group);
    m_pFilterID = new QLineEdit(group);
    m_pMask->setMaxLength(10);
    m_pFilterID->setMaxLength(10);
    m_pStation = new QLineEdit(group);
    m_pStation->setEnabled(false);
    const char* labels[8] = {"CAN口帧类型设置:", "CAN口通讯波特率:", "传输协议类型:", "配置缓冲区首地址:D",
                             "滤波方式选择:",    "接收滤波掩码(4Bytes):", "滤波掩码ID(4Bytes):", "模块站号:"};
    QWidget* fields[8] = {m_pFrameType, m_pBaud, m_pTransfer, m_pFirstD, m_pFilter, m_pMask, m_pFilterID, m_pStation};
    for (int i = 0; i < 8; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), group), i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("k"), group), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("(占用1000)"), group), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("接收CAN数据帧ID是否打包到串口数据包中？"), group), 8, 0);
    m_pFrameId[0] = new QRadioButton(QStringLiteral("否"), group);
    m_pFrameId[1] = new QRadioButton(QStringLiteral("是"), group);
    grid->addWidget(m_pFrameId[0], 8, 1);
    grid->addWidget(m_pFrameId[1], 8, 2);
    rows->addWidget(group, 0, 0, 2, 1);
    m_pReceiveGroup = new QGroupBox(QStringLiteral("接收数据区"), this);
    auto* receiveRows = new QGridLayout(m_pReceiveGroup);
    m_pReceive = new CGridTableWidget(m_logic.ReceiveTable(), m_pReceiveGroup);
    receiveRows->addWidget(m_pReceive, 0, 0);
    rows->addWidget(m_pReceiveGroup, 0, 1);
    auto* sendGroup = new QGroupBox(QStringLiteral("发送数据缓冲区"), this);
    auto* sendRows = new QGridLayout(sendGroup);
    m_pSend = new CGridTableWidget(m_logic.SendTable(), sendGroup);
    sendRows->addWidget(m_pSend, 0, 0);
    rows->addWidget(sendGroup, 1, 1);
    for (CGridTableWidget* table : {m_pReceive, m_pSend})
        table->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    Finish(rows, false);
    for (QComboBox* list : {m_pTransfer, m_pFilter})
        connect(list, &QComboBox::activated, this, [this] {
            Push();
            ApplyRules();
        });
    Pull();
}

CCommCanbusDlg::~CCommCanbusDlg() { g_fDeleteChildWidgets(*this); }

void CCommCanbusDlg::ApplyRules()
{
    m_pReceive->setEnabled(m_logic.TablesEnabled());
    m_pSend->setEnabled(m_logic.TablesEnabled());
    m_pReceiveGroup->setEnabled(m_logic.TablesEnabled());
    m_pMask->setEnabled(m_logic.FilterFieldsEnabled());
    m_pFilterID->setEnabled(m_logic.FilterFieldsEnabled());
    m_logic.ReceiveTable().Grid().SetColHidden(1, !m_logic.FrameIdColumnShown());
    m_pReceive->SyncColumns();
}

void CCommCanbusDlg::Pull()
{
    Select(m_pFrameType, m_logic.nFrameType);
    m_pBaud->setEditText(QString::fromStdString(m_logic.strBaud));
    Select(m_pTransfer, m_logic.nTransfer);
    Select(m_pFilter, m_logic.nFilterMode);
    SetText(m_pFirstD, m_logic.strFirstD);
    SetText(m_pMask, m_logic.strMask);
    SetText(m_pFilterID, m_logic.strFilterID);
    SetText(m_pStation, m_logic.strStation);
    m_pFrameId[m_logic.nFrameIdInPacket == 1 ? 1 : 0]->setChecked(true);
    m_pSend->SyncColumns();
    ApplyRules();
}

void CCommCanbusDlg::Push()
{
    m_logic.nFrameType = m_pFrameType->currentIndex();
    m_logic.strBaud = m_pBaud->currentText().toStdString();
    m_logic.nTransfer = m_pTransfer->currentIndex();
    m_logic.nFilterMode = m_pFilter->currentIndex();
    m_logic.strFirstD = Text(m_pFirstD);
    m_logic.strMask = Text(m_pMask);
    m_logic.strFilterID = Text(m_pFilterID);
    m_logic.nFrameIdInPacket = m_pFrameId[1]->isChecked() ? 1 : 0;
}

std::optional<structPageError> CCommCanbusDlg::Accept()
{
    std::string announcement;
    std::optional<structPageError> refusal = m_logic.OnOK(&announcement);
    if (!refusal) {
        g_fPortPrompter().Message(announcement, platform::EnumPromptIcon::Warning);
    }
    return refusal;
}

QWidget* CCommCanbusDlg::Field(int field)
{
    switch (field) {
    case CCommCanbusSet::FIELD_FIRSTD: return m_pFirstD;
    case CCommCanbusSet::FIELD_MASK: return m_pMask;
    case CCommCanbusSet::FIELD_FILTERID: return m_pFilterID;
    case CCommCanbusSet::FIELD_BAUD: return m_pBaud;
    default: return nullptr;
    }
}
