#include "commcfg/modules/Comm485SetDlg.h"

#include "commcfg/ports/FreePortSetDlg.h"
#include "commcfg/ports/ModbusSetDlg.h"
#include "model/ModCharacter.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CComm485SetDlg::CComm485SetDlg(CCommSerial& module, const structModCharacter& features, QWidget* parent)
    : QDialog(parent), m_logic(module), m_bHighLowByte(features.FreeHighLowByte != 0),
      m_bASCII(features.ModbusASC != 0)
{
    setWindowTitle(QStringLiteral("485通信模块"));
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pGroup = new QButtonGroup(this);
    const char* radios[3] = {"无协议", "自由口协议", "Modbus协议"};
    for (int i = 0; i < 3; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(radios[i]), this);
        m_pGroup->addButton(m_pRadio[i], i);
        grid->addWidget(m_pRadio[i], 0, i);
    }
    m_pButton[0] = new QPushButton(QStringLiteral("自由口设置"), this);
    m_pButton[1] = new QPushButton(QStringLiteral("Modbus设置"), this);
    grid->addWidget(m_pButton[0], 1, 1);
    grid->addWidget(m_pButton[1], 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_logic.OnOK();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pGroup, &QButtonGroup::idClicked, this, [this](int protocol) {
        m_logic.OnRadio(protocol);
        Show();
    });
    connect(m_pButton[0], &QPushButton::clicked, this, [this] {
        CFreePortSetDlg dialog(m_logic.FreePortRecord(), CComm485Set::k_nPortKind, m_bHighLowByte, false, this);
        fnRunDialog(dialog);
    });
    connect(m_pButton[1], &QPushButton::clicked, this, [this] {
        CModbusSet::structModel model;
        model.bASCII = m_bASCII;
        CModbusSetDlg dialog(m_logic.ModbusRecord(), CComm485Set::k_nPortKind, model, this);
        fnRunDialog(dialog);
    });
    Show();
}

void CComm485SetDlg::Show()
{
    m_pGroup->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_pRadio[i]->setChecked(m_logic.Choice() == i);
    m_pGroup->setExclusive(true);
    m_pButton[0]->setEnabled(m_logic.ButtonEnabled(CComm485Set::BUTTON_FREE));
    m_pButton[1]->setEnabled(m_logic.ButtonEnabled(CComm485Set::BUTTON_MODBUS));
}
