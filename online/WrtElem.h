#pragma once
// CWrtElem (dialog 457, "恢复D元件"): the file name of a ".dval" backup and
// the restore button "恢复", over CWrtElemLogic. The writes' results come
// back to the dialog's own message target; the restore button and Cancel
// stay disabled until the last one arrived.

#include "online/WrtElemLogic.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

class CWrtElem : public QDialog {
    Q_OBJECT
public:
    CWrtElem(IHWLexer* hardware, IOnlineFrame& frame, QWidget* parent = nullptr);
    ~CWrtElem() override;

    CWrtElemLogic& Logic() { return *m_pLogic; }
    platform::TargetId Target() const { return m_nTarget; }
    QLineEdit* FileEdit() const { return m_pFile; }            // 1052
    QPushButton* RestoreButton() const { return m_pRestore; } // 1493
    QPushButton* CancelButton() const { return m_pCancel; }

    // Button 1493.
    void OnRestore();

public slots:
    void reject() override;

private:
    void updateButtons();

    platform::TargetId m_nTarget = 0;
    std::unique_ptr<CWrtElemLogic> m_pLogic;
    QLineEdit* m_pFile = nullptr;
    QPushButton* m_pRestore = nullptr;
    QPushButton* m_pCancel = nullptr;
};
