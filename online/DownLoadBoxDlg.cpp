/*
 * Shows the download options held by a CDownLoadBox and carries the user's choices back to it.
 * Each handled click runs in the same order: read copies the widgets into the logic, the logic
 * applies its rules, and show_ displays the result. The logic has to be initialized before the
 * dialog is built, because the constructor ends by showing its state.
 */
#include "DownLoadBoxDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }

// Shows index (or no choice for any other value) in an exclusive group.
void choose(QButtonGroup* group, int index)
{
    // An exclusive group keeps one button on: lift it to show "none chosen".
    group->setExclusive(false);
    // An index such as -1 matches no button id, so every button goes off.
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == index);
    group->setExclusive(true);
}
} // namespace

CDownLoadBoxDlg::CDownLoadBoxDlg(CDownLoadBox& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pProgram(new QCheckBox(u("应用程序"))),
      m_pSystemBlock(new QCheckBox(u("系统块"))), m_pDataBlock(new QCheckBox(u("用户数据块"))),
      m_pGVT(new QCheckBox(u("全局变量表"))), m_pAllow(new QRadioButton(u("允许"))),
      m_pForbid(new QRadioButton(u("禁止"))), m_pClearNo(new QRadioButton(u("否"))),
      m_pClearYes(new QRadioButton(u("是"))), m_pUploadGroup(new QButtonGroup(this)),
      m_pClearGroup(new QButtonGroup(this)), m_pDownload(new QPushButton(u("下载")))
{
    setWindowTitle(u("下载到操作盒"));
    auto* files = new QVBoxLayout;
    for (QCheckBox* box : {m_pProgram, m_pGVT, m_pSystemBlock, m_pDataBlock}) files->addWidget(box);
    auto* uploadBox = new QGroupBox(u("是否允许上载"));
    auto* uploadRow = new QHBoxLayout(uploadBox);
    uploadRow->addWidget(m_pAllow);
    uploadRow->addWidget(m_pForbid);
    // The ids are the values stored in the logic: upload option 0 is "允许", the one checkAndProve
    // ties to a full download.
    m_pUploadGroup->addButton(m_pAllow, 0);
    m_pUploadGroup->addButton(m_pForbid, 1);
    auto* clearBox = new QGroupBox(u("下载完后清除掉电保持数据"));
    auto* clearRow = new QHBoxLayout(clearBox);
    clearRow->addWidget(m_pClearNo);
    clearRow->addWidget(m_pClearYes);
    // These ids must agree with CDownLoadBox::ClearButtonIndex, which gives 0 for keeping the data
    // and 1 for clearing it.
    m_pClearGroup->addButton(m_pClearNo, 0);
    m_pClearGroup->addButton(m_pClearYes, 1);
    auto* close = new QPushButton(u("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pDownload);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(uploadBox);
    layout->addWidget(clearBox);
    layout->addLayout(buttons);
    // Enter does not download: the dialog closes through its buttons.
    m_pDownload->setAutoDefault(false);
    close->setAutoDefault(false);

    // Reading first saves choices made on widgets without a handler of their own, such as the GVT
    // box and the radio buttons; otherwise show_ would put the old values back. The setChecked
    // calls in show_ do not emit clicked, so the handlers do not run again.
    connect(m_pProgram, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnProgramClicked(on); show_(); });
    connect(m_pSystemBlock, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnSystemBlockClicked(on); show_(); });
    connect(m_pDataBlock, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnDataBlockClicked(on); show_(); });
    connect(m_pDownload, &QPushButton::clicked, this, [this] {
        // A refused download leaves the dialog open with the choices intact, so the user can
        // correct them.
        read();
        if (m_logic.OnDownload()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    show_();
}

void CDownLoadBoxDlg::show_()
{
    auto set = [](QCheckBox* box, int value, bool enabled) {
        box->setChecked(value != 0);
        box->setEnabled(enabled);
    };
    set(m_pProgram, m_logic.m_bProgram, m_logic.m_bProgramEnabled);
    set(m_pGVT, m_logic.m_bGVT, m_logic.m_bGVTEnabled);
    set(m_pSystemBlock, m_logic.m_bSystemBlock, m_logic.m_bSystemBlockEnabled);
    set(m_pDataBlock, m_logic.m_bDataBlock, m_logic.m_bDataBlockEnabled);
    m_pAllow->setEnabled(m_logic.m_bUploadEnabled);
    m_pForbid->setEnabled(m_logic.m_bUploadEnabled);
    choose(m_pUploadGroup, m_logic.m_nUploadOption);
    choose(m_pClearGroup, m_logic.m_nClearAfterDown);
    m_pDownload->setEnabled(m_logic.m_bDownloadEnabled);
}

// Disabled boxes are read as well, and they give back the state that show_ put there.
void CDownLoadBoxDlg::read()
{
    m_logic.m_bProgram = m_pProgram->isChecked();
    m_logic.m_bGVT = m_pGVT->isChecked();
    m_logic.m_bSystemBlock = m_pSystemBlock->isChecked();
    m_logic.m_bDataBlock = m_pDataBlock->isChecked();
    // No button on keeps the logic's value (none chosen, or a value a button cannot show).
    if (m_pUploadGroup->checkedId() >= 0) m_logic.m_nUploadOption = m_pUploadGroup->checkedId();
    if (m_pClearGroup->checkedId() >= 0) m_logic.m_nClearAfterDown = m_pClearGroup->checkedId();
}

std::function<int(CDownLoadBox&)> CDownLoadBoxDlg::Runner(QWidget* parent)
{
    // The runner may be called long after it was made; QPointer turns null if the parent has been
    // destroyed, and the dialog then opens without a parent.
    QPointer<QWidget> owner(parent);
    return [owner](CDownLoadBox& logic) {
        CDownLoadBoxDlg dialog(logic, owner);
        // 1 and 2 are the usual IDOK and IDCANCEL results.
        return dialog.exec() == QDialog::Accepted ? 1 : 2;
    };
}
