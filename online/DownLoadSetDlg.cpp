/*
 * Shows a CDownLoadSet in Qt widgets and carries the user's choices back into it. The handler of a
 * file box first takes all widget states with read(), then lets the logic react to the click, then
 * repaints with show_(), so the rules about what is checked and enabled stay in the logic. The
 * constructor already ends in show_(), so OnInitDialog() has to run on the logic before the dialog
 * is built.
 */
#include "DownLoadSetDlg.h"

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
} // namespace

CDownLoadSetDlg::CDownLoadSetDlg(CDownLoadSet& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pProgram(new QCheckBox(u("应用程序"))),
      m_pSystemBlock(new QCheckBox(u("系统块"))), m_pDataBlock(new QCheckBox(u("用户数据块"))),
      m_pGVT(new QCheckBox(u("全局变量表"))), m_pLCD(new QCheckBox(u("LCD文件"))), m_pAllow(new QRadioButton(u("允许"))),
      m_pForbid(new QRadioButton(u("禁止"))), m_pClearYes(new QRadioButton(u("是"))), m_pClearNo(new QRadioButton(u("否"))),
      m_pClearGroup(new QGroupBox), m_pDownload(new QPushButton(u("下载")))
{
    setWindowTitle(u("下载"));
    auto* files = new QVBoxLayout;
    for (QCheckBox* box : {m_pProgram, m_pGVT, m_pSystemBlock, m_pDataBlock, m_pLCD}) files->addWidget(box);
    // Radio buttons exclude one another among the children of one parent, so a group box of its
    // own for each pair keeps the upload choice and the clearing choice independent.
    auto* uploadGroup = new QGroupBox(u("是否允许上载"));
    auto* uploadRow = new QHBoxLayout(uploadGroup);
    uploadRow->addWidget(m_pAllow);
    uploadRow->addWidget(m_pForbid);
    auto* clearRow = new QHBoxLayout(m_pClearGroup);
    clearRow->addWidget(m_pClearYes);
    clearRow->addWidget(m_pClearNo);
    auto* close = new QPushButton(u("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pDownload);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(uploadGroup);
    layout->addWidget(m_pClearGroup);
    layout->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, and Enter could then start the download; both
    // buttons give that up.
    m_pDownload->setAutoDefault(false);
    close->setAutoDefault(false);

    // clicked is emitted for the user's clicks but not for setChecked(), so the repaint in show_()
    // does not call these handlers again.
    connect(m_pProgram, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnProgramClicked(on); show_(); });
    connect(m_pSystemBlock, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnSystemBlockClicked(on); show_(); });
    connect(m_pDataBlock, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnDataBlockClicked(on); show_(); });
    connect(m_pLCD, &QCheckBox::clicked, this, [this](bool on) { read(); m_logic.OnLCDClicked(on); show_(); });
    // The global variable box and the radio buttons have no handler; this read() brings in their
    // last state. When OnDownload() answers false, the dialog stays open for another try.
    connect(m_pDownload, &QPushButton::clicked, this, [this] {
        read();
        if (m_logic.OnDownload()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    show_();
}

// An option of -1 matches neither button of its pair, so a newly opened dialog shows that pair
// with nothing chosen.
void CDownLoadSetDlg::show_()
{
    m_pClearGroup->setTitle(QString::fromStdString(m_logic.ClearGroupCaption()));
    auto set = [](QCheckBox* box, int value, bool enabled) {
        box->setChecked(value != 0);
        box->setEnabled(enabled);
    };
    set(m_pProgram, m_logic.m_bProgram, m_logic.m_bProgramEnabled);
    set(m_pGVT, m_logic.m_bGVT, m_logic.m_bGVTEnabled);
    set(m_pSystemBlock, m_logic.m_bSystemBlock, m_logic.m_bSystemBlockEnabled);
    set(m_pDataBlock, m_logic.m_bDataBlock, m_logic.m_bDataBlockEnabled);
    set(m_pLCD, m_logic.m_bLCD, m_logic.m_bLCDEnabled);
    m_pAllow->setEnabled(m_logic.m_bUploadEnabled);
    m_pForbid->setEnabled(m_logic.m_bUploadEnabled);
    m_pAllow->setChecked(m_logic.m_nUploadOption == 0);
    m_pForbid->setChecked(m_logic.m_nUploadOption == 1);
    m_pClearYes->setChecked(m_logic.m_nClearAfterDown == 0);
    m_pClearNo->setChecked(m_logic.m_nClearAfterDown == 1);
    m_pDownload->setEnabled(m_logic.m_bDownloadEnabled);
}

void CDownLoadSetDlg::read()
{
    m_logic.m_bProgram = m_pProgram->isChecked();
    m_logic.m_bGVT = m_pGVT->isChecked();
    m_logic.m_bSystemBlock = m_pSystemBlock->isChecked();
    m_logic.m_bDataBlock = m_pDataBlock->isChecked();
    m_logic.m_bLCD = m_pLCD->isChecked();
    // A pair without a checked button leaves the logic's value as it was, so -1 survives until
    // OnDownload() replaces it.
    if (m_pAllow->isChecked()) m_logic.m_nUploadOption = 0;
    if (m_pForbid->isChecked()) m_logic.m_nUploadOption = 1;
    if (m_pClearYes->isChecked()) m_logic.m_nClearAfterDown = 0;
    if (m_pClearNo->isChecked()) m_logic.m_nClearAfterDown = 1;
}

// The runner may outlive parent: the QPointer then turns null and the dialog opens without an
// owner. The answer is 1 for an accepted dialog and 2 for a closed one; the caller goes on only
// with 1.
std::function<int(CDownLoadSet&)> CDownLoadSetDlg::Runner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](CDownLoadSet& logic) {
        CDownLoadSetDlg dialog(logic, owner);
        return dialog.exec() == QDialog::Accepted ? 1 : 2;
    };
}
