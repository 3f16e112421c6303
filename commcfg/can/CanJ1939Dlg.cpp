/*
 * Connects the widgets of the dialog to a CCanJ1939Set, which works on its own copy of the
 * settings. Changes to the NAME's edits, check boxes and list go into the logic at once, and the
 * hexadecimal text is then rebuilt from it. The node, the preferred address and the address store
 * are gathered only by Push. Pull goes the other way and fills the widgets from the logic.
 */
#include "commcfg/can/CanJ1939Dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CCanJ1939Dlg::CCanJ1939Dlg(CCommJ1939& target, QWidget* parent)
    : CPortDialog(QStringLiteral("J1939配置"), parent), m_logic(target)
{
    auto* rows = new QGridLayout;
    auto* basic = new QGroupBox(QStringLiteral("基本参数"), this);
    auto* basicRows = new QGridLayout(basic);
    m_pNode = Number(basic);
    m_pAddress = Number(basic);
    m_pStore = Number(basic);
    basicRows->addWidget(new QLabel(QStringLiteral("节点ID:"), basic), 0, 0);
    basicRows->addWidget(m_pNode, 0, 1);
    basicRows->addWidget(new QLabel(QStringLiteral("推荐地址:"), basic), 1, 0);
    basicRows->addWidget(m_pAddress, 1, 1);
    basicRows->addWidget(new QLabel(QStringLiteral("仲裁地址存储地址:"), basic), 2, 0);
    basicRows->addWidget(new QLabel(QStringLiteral("D"), basic), 2, 1);
    basicRows->addWidget(m_pStore, 2, 2);
    rows->addWidget(basic, 0, 0);

    auto* name = new QGroupBox(QStringLiteral("ECU名称"), this);
    auto* nameRows = new QGridLayout(name);
    m_pName = new QLineEdit(name);
    // The hexadecimal NAME is output only; it is never read back into the logic.
    m_pName->setReadOnly(true);
    nameRows->addWidget(new QLabel(QStringLiteral("名称(16#):"), name), 0, 0);
    nameRows->addWidget(m_pName, 0, 1);
    const char* labels[CCanJ1939Set::k_nNameFields] = {"ID编号：", "制造商代码：", "ECU实例：", "功能实例：",
                                                       "功能：",   "车辆系统：",   "车辆系统实例："};
    // The loop index is also the logic's field number, so the labels must stay in the order of
    // EnumNameField. The fields take grid rows 1 to 7, and the check boxes and the list follow in
    // rows 8 to 10.
    for (int field = 0; field < CCanJ1939Set::k_nNameFields; ++field) {
        m_pField[field] = Number(name);
        nameRows->addWidget(new QLabel(QString::fromUtf8(labels[field]), name), 1 + field, 0);
        nameRows->addWidget(m_pField[field], 1 + field, 1);
        // textChanged also fires when the program sets a text, so Pull raises m_bFilling to keep
        // its own filling from being taken for input. The values it shows come from the logic and
        // need not go back.
        connect(m_pField[field], &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (m_bFilling)
                return;
            m_logic.OnNameText(field, text.toStdString());
            m_pName->setText(QString::fromStdString(m_logic.NameText()));
        });
    }
    m_pReserved = new QCheckBox(QStringLiteral("保留："), name);
    m_pArbitrary = new QCheckBox(QStringLiteral("地址仲裁能力："), name);
    QStringList groups;
    for (const char* group : CCanJ1939Set::k_industryGroups)
        groups << QString::fromUtf8(group);
    // The list position is stored directly as the group number, so the entries must stay in the
    // order 0 to 7.
    m_pIndustry = List(groups, name);
    nameRows->addWidget(m_pReserved, 8, 0);
    nameRows->addWidget(new QLabel(QStringLiteral("工业组："), name), 9, 0);
    nameRows->addWidget(m_pIndustry, 9, 1);
    nameRows->addWidget(m_pArbitrary, 10, 0);
    rows->addWidget(name, 1, 0);
    Finish(rows, true);
    // The handlers below outlive this constructor, so they capture this local lambda by value; a
    // reference to it would dangle.
    auto refresh = [this] { m_pName->setText(QString::fromStdString(m_logic.NameText())); };
    // clicked, like activated on the list, is not sent when Pull sets the state, so these handlers
    // need no check of m_bFilling.
    connect(m_pReserved, &QCheckBox::clicked, this, [this, refresh](bool on) { m_logic.SetReserved(on), refresh(); });
    connect(m_pArbitrary, &QCheckBox::clicked, this,
            [this, refresh](bool on) { m_logic.SetArbitraryAddress(on), refresh(); });
    connect(m_pIndustry, &QComboBox::activated, this,
            [this, refresh](int group) { m_logic.SetIndustryGroup(group), refresh(); });
    Pull();
}

void CCanJ1939Dlg::Pull()
{
    m_bFilling = true;
    SetText(m_pNode, m_logic.strNode);
    SetText(m_pAddress, m_logic.strAddress);
    SetText(m_pStore, m_logic.strStore);
    for (int field = 0; field < CCanJ1939Set::k_nNameFields; ++field)
        SetText(m_pField[field], m_logic.strName[field]);
    m_pReserved->setChecked(m_logic.Reserved());
    m_pArbitrary->setChecked(m_logic.ArbitraryAddress());
    m_pIndustry->setCurrentIndex(m_logic.IndustryGroup());
    // The edits' handlers return early during filling, so the hexadecimal text has to be set here.
    m_pName->setText(QString::fromStdString(m_logic.NameText()));
    m_bFilling = false;
}

// Takes the texts as they stand, without touching the NAME's bits; OnOK sets those from the texts
// after checking them. The check boxes and the industry group are not gathered, because each click
// has already put them into the logic's copy.
void CCanJ1939Dlg::Push()
{
    m_logic.strNode = Text(m_pNode);
    m_logic.strAddress = Text(m_pAddress);
    m_logic.strStore = Text(m_pStore);
    for (int field = 0; field < CCanJ1939Set::k_nNameFields; ++field)
        m_logic.strName[field] = Text(m_pField[field]);
}

void CCanJ1939Dlg::OnDefaults()
{
    // The logic's copy is reset, not the port's settings, so closing the dialog without OK still
    // drops the defaults.
    m_logic.Defaults();
    Pull();
}

QWidget* CCanJ1939Dlg::Field(int field)
{
    // A refusal of a NAME field carries its index, 0 to 6, while the other fields are numbered
    // from 100, so the two ranges cannot meet.
    if (field >= 0 && field < CCanJ1939Set::k_nNameFields)
        return m_pField[field];
    switch (field) {
    case CCanJ1939Set::FIELD_NODE: return m_pNode;
    case CCanJ1939Set::FIELD_ADDRESS: return m_pAddress;
    case CCanJ1939Set::FIELD_STORE: return m_pStore;
    default: return nullptr;
    }
}
