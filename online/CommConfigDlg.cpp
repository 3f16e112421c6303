/*
 * Presents a CCommConfig as a dialog and holds no settings of its own. Clicks go to the logic
 * object, and show_() then copies its state back into the widgets. The constructor does not call
 * Init() on the logic, so the caller must have done that for the selection and enabled flags to
 * match the project. The logic is held by reference and must outlive the dialog.
 */
#include "online/CommConfigDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
} // namespace

CCommConfigDlg::CCommConfigDlg(CCommConfig& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pCpp(new QRadioButton(u("编程口协议"))),
      m_pModbus(new QRadioButton(u("Modbus协议"))), m_pCommSet(new QPushButton(u("编程口设置"))),
      m_pCommMSet(new QPushButton(u("Modbus设置"))), m_pHint(new QLabel)
{
    setWindowTitle(u("通讯配置"));
    auto* radios = new QButtonGroup(this);
    // The ids 0 and 1 are the values SelectProtocol() expects, so idClicked can pass them straight
    // on.
    radios->addButton(m_pCpp, 0);
    radios->addButton(m_pModbus, 1);
    m_pHint->setWordWrap(true);
    m_pHint->setMinimumWidth(320);

    auto* group = new QGroupBox(u("计算机串口通讯配置"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_pCpp, 0, 0);
    grid->addWidget(m_pCommSet, 0, 1);
    grid->addWidget(m_pModbus, 1, 0);
    grid->addWidget(m_pCommMSet, 1, 1);
    grid->addWidget(m_pHint, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // Push buttons in a QDialog are auto-default; without this, Enter could open a settings dialog
    // instead of confirming.
    m_pCommSet->setAutoDefault(false);
    m_pCommMSet->setAutoDefault(false);

    // idClicked reports user clicks, not setChecked(), so the refresh in show_() does not call
    // back into this handler.
    connect(radios, &QButtonGroup::idClicked, this, [this](int protocol) {
        m_logic.SelectProtocol(protocol);
        show_();
    });
    // A settings dialog that changed the link closes this one as if OK was pressed.
    connect(m_pCommSet, &QPushButton::clicked, this, [this] {
        // OnCommSet() has already run OnOK() when it returns true, so the base accept() is called
        // directly and the protocol is not written twice.
        if (m_logic.OnCommSet()) QDialog::accept();
        else show_();
    });
    connect(m_pCommMSet, &QPushButton::clicked, this, [this] {
        if (m_logic.OnCommMSet()) QDialog::accept();
        else show_();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCommConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_();
}

void CCommConfigDlg::show_()
{
    // The group is exclusive: unchecking its checked button has no effect, and checking the other
    // one moves the mark. This pair therefore works in either direction.
    m_pCpp->setChecked(m_logic.m_nSelected == 0);
    m_pModbus->setChecked(m_logic.m_nSelected == 1);
    m_pCpp->setEnabled(m_logic.m_bCppRadioEnabled);
    m_pModbus->setEnabled(m_logic.m_bModbusRadioEnabled);
    m_pCommSet->setEnabled(m_logic.m_bCppButtonEnabled);
    m_pCommMSet->setEnabled(m_logic.m_bModbusButtonEnabled);
    m_pHint->setText(QString::fromStdString(m_logic.m_strHint));
}

void CCommConfigDlg::accept()
{
    // The protocol is stored before the dialog closes; Cancel goes to reject() and skips this
    // write.
    m_logic.OnOK();
    QDialog::accept();
}

std::function<bool(CCommConfig&)> CCommConfigDlg::Runner(QWidget* parent)
{
    // The runner may be called long after it was made. QPointer turns null if the parent is
    // destroyed meanwhile, and the dialog then opens without one.
    QPointer<QWidget> owner(parent);
    return [owner](CCommConfig& logic) {
        CCommConfigDlg dialog(logic, owner);
        return dialog.exec() == QDialog::Accepted;
    };
}
