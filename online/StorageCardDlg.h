/*
 * Declares two dialogs that hold their widgets and a reference to the online frame, through which
 * their logic classes work.
 */
#pragma once
// CSDCardSet (dialog 422, "存储卡") and CCardPswSet (dialog 423): thin views
// over CSDCardSetLogic and CCardPswSetLogic.

#include "StorageCardLogic.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

class CSDCardSet : public QDialog {
    Q_OBJECT
public:
    CSDCardSet(IOnlineFrame& frame, QWidget* parent = nullptr);
    void Run(CSDCardSetLogic::EnumAction action);

private:
    // Held by reference and not owned: the frame must outlive the dialog.
    IOnlineFrame& m_frame;
    QCheckBox *m_pProgram, *m_pGVT, *m_pSysBlock, *m_pDataBlock;
};

class CCardPswSet : public QDialog {
    Q_OBJECT
public:
    CCardPswSet(int kind, IOnlineFrame& frame, QWidget* parent = nullptr);
    // Overrides QDialog's accept, so any route to accepting passes the password checks.
    void accept() override;

private:
    CCardPswSetLogic m_logic;
    IOnlineFrame& m_frame;
    QLineEdit *m_pNew, *m_pConfirm;
};
