#pragma once
// The transfer progress dialog (view over CTransferProgress): no caption
// bar; the step label, the busy bar of the current file, the overall bar
// with its percentage, and Cancel, which gives the transfer up (so do
// Escape and closing the window). Timer 5 runs every 10 ms. It opens
// centred over the window that started the transfer.

#include <QDialog>

#include "platform/qt/WindowPlacement.h"

#include "online/TransferProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class CProgressDlg : public CPlacedDialog<QDialog> {
    Q_OBJECT
public:
    CProgressDlg(CTransferProgress& progress, QWidget* parent = nullptr);
    int exec() override;

    QLabel* StepLabel() const { return m_pStep; }
    QProgressBar* OverallBar() const { return m_pOverall; }
    QLabel* OverallText() const { return m_pOverallText; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // A runner that shows this dialog over parent.
    static ProgressRunner Runner(QWidget* parent);

protected:
    // Escape and closing: the transfer is given up, and the dialog ends when it has.
    void reject() override;

private:
    void refresh();
    CTransferProgress& m_progress;
    QLabel* m_pStep;
    QProgressBar* m_pItem;
    QProgressBar* m_pOverall;
    QLabel* m_pOverallText;
    QPushButton* m_pCancel;
    QTimer* m_pTimer;
};
