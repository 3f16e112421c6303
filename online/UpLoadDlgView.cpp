#include "UpLoadDlgView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
} // namespace

CUpLoadDlgView::CUpLoadDlgView(CUpLoadDlg& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pProgram(new QCheckBox(u("应用程序"))),
      m_pSystemBlock(new QCheckBox(u("系统块"))), m_pDataBlock(new QCheckBox(u("用户数据块"))),
      m_pUpload(new QPushButton(u("上载")))
{
    setWindowTitle(u("上载"));
    auto* group = new QGroupBox(u("上载选项"));
    auto* boxes = new QVBoxLayout(group);
    for (QCheckBox* box : {m_pProgram, m_pSystemBlock, m_pDataBlock}) boxes->addWidget(box);
    auto* close = new QPushButton(u("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pUpload);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    m_pUpload->setAutoDefault(false);
    close->setAutoDefault(false);

    connect(m_pProgram, &QCheckBox::clicked, this, [this](bool on) { m_logic.OnProgramClicked(on); show_(); });
    connect(m_pSystemBlock, &QCheckBox::clicked, this, [this](bool on) { m_logic.OnSystemBlockClicked(on); show_(); });
    connect(m_pDataBlock, &QCheckBox::clicked, this, [this](bool on) { m_logic.OnDataBlockClicked(on); show_(); });
    connect(m_pUpload, &QPushButton::clicked, this, [this] {
        if (m_logic.OnUpload()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    show_();
}

void CUpLoadDlgView::keyPressEvent(QKeyEvent* event)
{
    // The dialog closes through its buttons only.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void CUpLoadDlgView::show_()
{
    m_pProgram->setChecked(m_logic.m_bProgram != 0);
    m_pSystemBlock->setChecked(m_logic.m_bSystemBlock != 0);
    m_pDataBlock->setChecked(m_logic.m_bDataBlock != 0);
    m_pUpload->setEnabled(m_logic.m_bUploadEnabled);
}

std::function<int(CUpLoadDlg&)> CUpLoadDlgView::Runner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](CUpLoadDlg& logic) {
        CUpLoadDlgView dialog(logic, owner);
        return dialog.exec() == QDialog::Accepted ? 1 : 2;
    };
}
