#pragma once
// The transfer progress dialog (view over CTransferProgress): no caption
// bar and no buttons; the step label, the busy bar of the current file and
// the overall bar with its percentage. Timer 5 runs every 10 ms.

#include <QDialog>

#include "online/TransferProgress.h"

class QLabel;
class QProgressBar;
class QTimer;

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg(CTransferProgress& progress, QWidget* parent = nullptr);
    int exec() override;

    QLabel* StepLabel() const { return m_pStep; }
    QProgressBar* OverallBar() const { return m_pOverall; }
    QLabel* OverallText() const { return m_pOverallText; }

    // A runner that shows this dialog over parent.
    static ProgressRunner Runner(QWidget* parent);

private:
    void refresh();
    CTransferProgress& m_progress;
    QLabel* m_pStep;
    QProgressBar* m_pItem;
    QProgressBar* m_pOverall;
    QLabel* m_pOverallText;
    QTimer* m_pTimer;
};
