#include "commcfg/modules/CCMCPageView.h"

#include "commcfg/can/CanOpenMasterHook.h"
#include "commcfg/modules/Comm485SetDlg.h"
#include "commcfg/modules/CommCanbusDlg.h"
#include "commcfg/modules/MoniJNVComSetDlg.h"
#include "commcfg/ports/ProfiBusCommDlg.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CCMCPageView::CCMCPageView(CCMCPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const QStringList titles = QString::fromStdString(g_fLoadString(63242)).split('|');
    for (int c = 0; c < titles.size() && c < 2; ++c)
        grid->addWidget(new QLabel(titles[c], this), 0, c + 1);
    QStringList types{QString()};
    for (const std::string& text : page.TypeList())
        types << QString::fromStdString(text);
    for (int row = 1; row <= CCMCPage::k_nRows; ++row) {
        grid->addWidget(new QLabel(QString::number(row), this), row, 0);
        m_pType[row - 1] = new QComboBox(this);
        m_pType[row - 1]->addItems(types);
        m_pSettings[row - 1] = new QPushButton(QString::fromStdString(g_fLoadString(63169)), this);
        grid->addWidget(m_pType[row - 1], row, 1);
        grid->addWidget(m_pSettings[row - 1], row, 2);
        connect(m_pType[row - 1], &QComboBox::currentTextChanged, this, [this, row](const QString& text) {
            if (m_bFilling)
                return;
            m_page.SetRowType(row, text.toStdString());
            Pull();
        });
        connect(m_pSettings[row - 1], &QPushButton::clicked, this, [this, row] { OpenSettings(row); });
    }
    layout->addLayout(grid);
    m_pDamaged = new QLabel(QStringLiteral("保存的通信模块设置无法读出；确定后原设置另存为“%1%2”。")
                                .arg(QString::fromUtf8(k_strCommModalsRecord),
                                     QString::fromUtf8(CCMCPage::k_strDamagedSuffix)),
                            this);
    m_pDamaged->setWordWrap(true);
    layout->addWidget(m_pDamaged);
    layout->addWidget(MakeDownloadNote());
    layout->addStretch();
}

void CCMCPageView::Pull()
{
    m_bFilling = true;
    for (int row = 1; row <= CCMCPage::k_nRows; ++row) {
        CCommModalBase* module = m_page.Module(row);
        QComboBox* box = m_pType[row - 1];
        const QString text = module ? QString::fromStdString(CCMCPage::TypeText(module->m_wType)) : QString();
        int index = box->findText(text);
        if (index < 0) { // a stored type the model's list does not offer
            box->addItem(text);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
        m_pSettings[row - 1]->setVisible(module != nullptr);
        // A CANopen module's settings are the master sheet.
        m_pSettings[row - 1]->setEnabled(!dynamic_cast<CCommCanOpen*>(module) || g_fCanOpenMasterSheet());
    }
    m_pDamaged->setVisible(m_page.StoredListDamaged());
    m_bFilling = false;
}

void CCMCPageView::OpenSettings(int row)
{
    CCommModalBase* module = m_page.Module(row);
    if (auto* profibus = dynamic_cast<CCommProfibus*>(module)) {
        CProfiBusCommDlg dialog(*profibus, m_page.Hardware(), this);
        fnRunDialog(dialog);
    } else if (auto* serial = dynamic_cast<CCommSerial*>(module)) {
        CComm485SetDlg dialog(*serial, m_page.Features(), this);
        fnRunDialog(dialog);
    } else if (auto* jnv = dynamic_cast<CCommJNV*>(module)) {
        CMoniJNVComSetDlg dialog(*jnv, m_page.Hardware(), this);
        fnRunDialog(dialog);
    } else if (auto* canbus = dynamic_cast<CCommCANBUS*>(module)) {
        CCommCanbusDlg dialog(*canbus, m_page.Hardware(), this);
        fnRunDialog(dialog);
    } else if (auto* canopen = dynamic_cast<CCommCanOpen*>(module)) {
        if (!g_fCanOpenMasterSheet())
            return;
        CCommCanOpen master = *canopen;
        EdsFileMap& catalogue = m_page.LoadEdsFiles();
        if (const std::string notice = m_page.TakeEdsNotice(); !notice.empty())
            g_fPortPrompter().Message(notice, platform::EnumPromptIcon::Warning);
        if (g_fCanOpenMasterSheet()(master, catalogue, m_page.EdsFolders()))
            canopen->Copy(master);
    } else if (dynamic_cast<CCommCorvane*>(module)) {
        g_fPortPrompter().Message("该模块不需要设置!", platform::EnumPromptIcon::Information);
    }
}
