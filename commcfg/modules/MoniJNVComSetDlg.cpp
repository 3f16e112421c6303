#include "commcfg/modules/MoniJNVComSetDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CMoniJNVComSetDlg::CMoniJNVComSetDlg(CCommJNV& module, IHWLexer* hardware, QWidget* parent)
    : CPortDialog(QStringLiteral("JNV通信模块配置"), parent), m_logic(module, hardware)
{
    auto* rows = new QGridLayout;
    auto* system = new QGroupBox(QStringLiteral("系统区"), this);
    auto* systemRows = new QGridLayout(system);
    const char* labels[8] = {"识别码 D", "版本 D", "环回测试", "上线唤醒 D", "系统状态 D", "信号强度  D",
                             "开盖次数  D", "TEST   D"};
    const char* addresses[8] = {"", "", "", "#2000", "#900", "#901", "#902", "#903"};
    for (int i = 0; i < 8; ++i) {
        systemRows->addWidget(new QLabel(QString::fromUtf8(addresses[i]), system), i, 0);
        systemRows->addWidget(new QLabel(QString::fromUtf8(labels[i]), system), i, 1);
        if (i == CMoniJNVComSet::k_nLoopback) {
            m_pLoopback = List({QStringLiteral("是"), QStringLiteral("否")}, system);
            systemRows->addWidget(m_pLoopback, i, 2);
        } else {
            m_pEntry[i] = Number(system);
            systemRows->addWidget(m_pEntry[i], i, 2);
        }
    }
    rows->addWidget(system, 0, 0);
    auto* data = new QGroupBox(QStringLiteral("数据区"), this);
    auto* dataRows = new QGridLayout(data);
    dataRows->addWidget(new QLabel(QStringLiteral("离散数据定义"), data), 0, 0, 1, 2);
    for (int i = 8; i < CMoniJNVComSet::k_nEntries; ++i) {
        m_pEntry[i] = Number(data);
        dataRows->addWidget(new QLabel(QStringLiteral("#%1  D").arg(1000 + i - 8), data), i - 7, 0);
        dataRows->addWidget(m_pEntry[i], i - 7, 1);
    }
    dataRows->addWidget(new QLabel(QStringLiteral("连续数据定义"), data), 0, 2, 1, 2);
    m_pBlockFirst = Number(data);
    m_pBlockCount = Number(data);
    m_pBlockLast = new QLineEdit(data);
    m_pBlockLast->setReadOnly(true);
    m_pEndLabel = new QLabel(data);
    dataRows->addWidget(new QLabel(QStringLiteral("#1010 起 始  D"), data), 1, 2);
    dataRows->addWidget(m_pBlockFirst, 1, 3);
    dataRows->addWidget(new QLabel(QStringLiteral("个 数"), data), 2, 2);
    dataRows->addWidget(m_pBlockCount, 2, 3);
    // The block's end row reads as its start row: the BFM address of the end, then "截 止  D".
    auto* endRow = new QHBoxLayout;
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->addWidget(m_pEndLabel);
    endRow->addWidget(new QLabel(QStringLiteral("截 止  D"), data));
    endRow->addStretch();
    dataRows->addLayout(endRow, 3, 2);
    dataRows->addWidget(m_pBlockLast, 3, 3);
    dataRows->addWidget(new QLabel(QStringLiteral("提示:连续数据定义,最大区间为#1010-1199.\n最多定义190个\n元件。"), data), 4,
                        2, 1, 2);
    rows->addWidget(data, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("说明: 1、#XXXX 表示BFM区的地址;\n"
                                              "2、前面有“D”标记的表示该项对应主模块 D 寄存器地址;\n"
                                              "3、JNV做通信模块时，系统将占用D7000-D7499做通信缓冲区;"),
                               this),
                    1, 0, 1, 2);
    Finish(rows, false);
    for (QLineEdit* edit : {m_pBlockFirst, m_pBlockCount})
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowBlockEnd(); });
    Pull();
}

void CMoniJNVComSetDlg::ShowBlockEnd()
{
    m_logic.strBlockFirst = Text(m_pBlockFirst);
    m_logic.strBlockCount = Text(m_pBlockCount);
    m_pBlockLast->setText(QString::fromStdString(m_logic.BlockLastText()));
    m_pEndLabel->setText(QString::fromStdString(m_logic.BlockEndLabel()));
}

void CMoniJNVComSetDlg::Pull()
{
    for (int i = 0; i < CMoniJNVComSet::k_nEntries; ++i)
        if (m_pEntry[i])
            SetText(m_pEntry[i], m_logic.strEntry[i]);
    Select(m_pLoopback, m_logic.nLoopback);
    SetText(m_pBlockFirst, m_logic.strBlockFirst);
    SetText(m_pBlockCount, m_logic.strBlockCount);
    ShowBlockEnd();
}

void CMoniJNVComSetDlg::Push()
{
    for (int i = 0; i < CMoniJNVComSet::k_nEntries; ++i)
        if (m_pEntry[i])
            m_logic.strEntry[i] = Text(m_pEntry[i]);
    m_logic.nLoopback = m_pLoopback->currentIndex();
    m_logic.strBlockFirst = Text(m_pBlockFirst);
    m_logic.strBlockCount = Text(m_pBlockCount);
}

QWidget* CMoniJNVComSetDlg::Field(int field)
{
    if (field >= 0 && field < CMoniJNVComSet::k_nEntries)
        return m_pEntry[field];
    return field == CMoniJNVComSet::FIELD_BLOCKFIRST   ? m_pBlockFirst
           : field == CMoniJNVComSet::FIELD_BLOCKCOUNT ? m_pBlockCount
                                                       : nullptr;
}
