#include "online/WrtElem.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CWrtElem::CWrtElem(IHWLexer* hardware, IOnlineFrame& frame, QWidget* parent) : QDialog(parent)
{
    setObjectName("WrtElem");
    setWindowTitle(QString::fromUtf8("恢复D元件"));
    m_nTarget = platform::CMessagePort::Instance().Register(
        [this](uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) -> platform::LRESULT {
            if (!m_pLogic || !m_pLogic->OnMessage(message, wParam, lParam)) return 0;
            updateButtons();
            return 1;
        });
    m_pLogic = std::make_unique<CWrtElemLogic>(hardware, frame, m_nTarget);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pFile = new QLineEdit(QString::fromStdString(m_pLogic->m_strPath), this);
    m_pFile->setObjectName("edit1052");
    form->addRow(QString::fromUtf8("文件名："), m_pFile);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    m_pRestore = new QPushButton(QString::fromUtf8("恢复"), this);
    m_pRestore->setObjectName("button1493");
    m_pCancel = new QPushButton(QString::fromUtf8("取消"), this);
    row->addStretch();
    row->addWidget(m_pRestore);
    row->addWidget(m_pCancel);
    layout->addLayout(row);
    connect(m_pRestore, &QPushButton::clicked, this, &CWrtElem::OnRestore);
    connect(m_pCancel, &QPushButton::clicked, this, &CWrtElem::reject);
}

CWrtElem::~CWrtElem()
{
    // Results still on their way are dropped (and freed) with the target.
    platform::CMessagePort::Instance().Unregister(m_nTarget);
}

void CWrtElem::OnRestore()
{
    m_pLogic->m_strPath = m_pFile->text().trimmed().toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pLogic->OnRestore();
    QApplication::restoreOverrideCursor();
    updateButtons();
}

void CWrtElem::reject()
{
    // No leaving while writes are outstanding (Esc and the close box included).
    if (!m_pLogic->ButtonsEnabled()) return;
    QDialog::reject();
}

void CWrtElem::updateButtons()
{
    const bool enabled = m_pLogic->ButtonsEnabled();
    m_pRestore->setEnabled(enabled);
    m_pCancel->setEnabled(enabled);
}
