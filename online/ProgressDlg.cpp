#include "ProgressDlg.h"

#include "ControlTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

CProgressDlg::CProgressDlg(CTransferProgress& progress, QWidget* parent)
    : CPlacedDialog<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint), m_progress(progress), m_pStep(new QLabel),
      m_pItem(new QProgressBar), m_pOverall(new QProgressBar), m_pOverallText(new QLabel),
      m_pCancel(new QPushButton(QString::fromUtf8(control_text::kCancel))), m_pTimer(new QTimer(this))
{
    auto* group = new QGroupBox; // its text "上载进度" is cleared at opening
    auto* grid = new QGridLayout(group);
    for (QProgressBar* bar : {m_pItem, m_pOverall}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    grid->addWidget(m_pStep, 0, 0, 1, 2);
    grid->addWidget(m_pItem, 1, 0);
    grid->addWidget(new QLabel, 1, 1); // the item text stays empty
    grid->addWidget(new QLabel(QString::fromUtf8("总体进度：")), 2, 0, 1, 2);
    grid->addWidget(m_pOverall, 3, 0);
    grid->addWidget(m_pOverallText, 3, 1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 2);
    layout->addWidget(m_pCancel, 1, 1);
    layout->setColumnStretch(0, 1);
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_progress.Cancel(); });
    m_pTimer->setInterval(10);
    connect(m_pTimer, &QTimer::timeout, this, [this] { m_progress.OnTimer(); });
    m_progress.m_fnChanged = [this] { refresh(); };
    m_progress.m_fnFinished = [this](int code) {
        m_pTimer->stop();
        m_pCancel->setEnabled(false);
        if (m_progress.EndsWithPause()) m_pItem->setValue(100);
        QTimer::singleShot(m_progress.EndsWithPause() ? 200 : 0, this, [this, code] { done(code); });
    };
}

int CProgressDlg::exec()
{
    m_progress.OnInitDialog();
    if (!m_progress.IsFinished()) m_pTimer->start();
    return QDialog::exec();
}

void CProgressDlg::reject() { m_progress.Cancel(); }

void CProgressDlg::refresh()
{
    m_pStep->setText(QString::fromStdString(m_progress.StepLabel()));
    m_pItem->setValue(m_progress.ItemPercent());
    m_pOverall->setValue(std::min(100, m_progress.Percent()));
    m_pOverallText->setText(QString::fromStdString(m_progress.PercentText()));
}

ProgressRunner CProgressDlg::Runner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](CTransferProgress& progress) {
        CProgressDlg dialog(progress, owner);
        return dialog.exec();
    };
}
