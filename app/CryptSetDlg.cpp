/*
 * Runs two modal password dialogs and passes what is typed to the password checks. For a program,
 * the OK handler then calls a CProgramCrypt, which reaches the document windows, the
 * cross-reference data and the message boxes through a host adapter built for that one dialog. For
 * the project, the text is only checked and handed back to the caller, and nothing is stored here.
 * In both dialogs a refused OK leaves the window open with the typed text still in the fields, so
 * the user can correct it and try again.
 */
#include "CryptSetDlg.h"

#include "MainFrame.h"
#include "TarvikApp.h"
#include "docview/MDIDocBase.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/RefData.h"
#include "model/StringTable.h"
#include "project/ProgramCrypt.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Owns nothing: the dialog, the frame and the application must all outlive it. The frame may be
// null; then no file window is ever found and closing one does nothing.
class CFrameCryptHost : public ICryptHost {
public:
    CFrameCryptHost(QWidget* parent, CMainFrame* frame, CTarvikApp& app) : m_pParent(parent), m_pFrame(frame), m_app(app) {}
    bool SaveModifiedFileWindow(int fileId) override
    {
        CMDIDocBase* document = m_pFrame ? m_pFrame->FindFileWindow(fileId) : nullptr;
        // True means nothing stands in the way: no window shows the file, its document is
        // unmodified, or the save worked. The order matters, because DoFileSave must run only for
        // an open, modified document; false comes only from a save that failed.
        return !document || !document->IsModified() || document->DoFileSave();
    }
    void CloseFileWindow(int fileId) override
    {
        if (m_pFrame) m_pFrame->CloseFileWindow(fileId);
    }
    void OpenFileByID(int fileId) override { m_app.OpenFileByID(fileId); }
    void CryptChange(const std::string& fileName, bool crypted) override
    {
        CDCenter* center = m_app.GetDCenter();
        CRefData* refs = center ? center->GetCrossRefData() : nullptr;
        // With no data centre or no cross-reference data there is nothing to update, and the
        // change is dropped without a message.
        if (!refs) return;
        refs->CryptChange(fileName, crypted);
        const std::string path = m_app.GetFileNameByType(k_nFileCrossRef);
        // An empty path means there is no file to write to; the change then stays in memory only.
        if (!path.empty()) refs->SaveFile(path);
    }
    void MessageBox(unsigned id, const std::string& prefix) override
    {
        QMessageBox::information(m_pParent, QString(), qs(prefix + g_fLoadString(id)));
    }
    void AddFindLine(const std::string& text) override
    {
        auto* record = new structErrorMessage;
        record->nKind = 1;
        record->nDisplayPage = ERROR_PAGE_FIND;
        record->nPosKind = ERROR_POS_NONE;
        record->strMessage = text;
        CErrorCenter::AddMessage(record);
    }
    void SaveProjectFile() override { m_app.SaveProjectFile(); }

private:
    QWidget* m_pParent;
    CMainFrame* m_pFrame;
    CTarvikApp& m_app;
};

// The dialog becomes the parent and deletes the field, so callers must not. The object name makes
// the field findable from outside through Qt's child lookup.
QLineEdit* passwordEdit(QDialog& dialog, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// False means either no project or a cancelled dialog. Without a project allPrograms keeps the
// caller's value; once the dialog has run it is set from the check box, even after Cancel.
bool g_fRunCryptSetDlg(QWidget* parent, CMainFrame* frame, CTarvikApp& app, const std::string& path, bool encrypt,
                       bool& allPrograms)
{
    CProjCenter* project = app.GetProjCenter();
    if (!project) return false;
    // The dialog lives on the stack and its child widgets go with it. The handlers below capture
    // locals by reference, which holds because exec() returns before any of them is destroyed.
    QDialog dialog(parent);
    dialog.setObjectName("CryptSet");
    dialog.setWindowTitle(qs(g_fLoadString(encrypt ? 62903 : 62904)));
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(qs(g_fLoadString(encrypt ? 62838 : 62839)), &dialog));
    auto* password = passwordEdit(dialog, "Password", k_nProgramPasswordMaxLength);
    form->addRow("密    码：", password);
    // Only encrypting asks for the password twice.
    QLineEdit* confirm = nullptr;
    if (encrypt) {
        confirm = passwordEdit(dialog, "Confirm", k_nProgramPasswordMaxLength);
        form->addRow("确认密码：", confirm);
    }
    auto* all = new QCheckBox("所有程序", &dialog);
    all->setObjectName("AllPrograms");
    form->addRow(all);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    CFrameCryptHost host(&dialog, frame, app);
    // One object serves every press of OK in this dialog, so WrongPassword() below is asked of the
    // same object that made the failed attempt.
    CProgramCrypt crypt(*project, host, path, encrypt);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK is not wired straight to accept(): the dialog may close only after the check and the
    // whole encryption or decryption pass have succeeded.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const std::string typed = password->text().toStdString();
        // When decrypting there is no second field, so an empty string is passed and the encrypt
        // flag tells the check which case it has.
        const std::string again = confirm ? confirm->text().toStdString() : std::string();
        structCryptCheck check = g_fCheckProgramPassword(typed, again, encrypt);
        // A message number other than zero is a refusal. The focus goes to the confirmation field
        // only if the check names it and it exists, otherwise to the password.
        if (check.nMessage) {
            host.MessageBox(check.nMessage, std::string());
            (check.focus == EnumCryptFocus::Confirm && confirm ? confirm : password)->setFocus();
            return;
        }
        // Qt keeps override cursors on a stack, so this call needs exactly one matching restore.
        // It comes before the result is looked at, so success and failure both get the normal
        // cursor back.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = all->isChecked() ? crypt.CryptAllPrograms(typed) : crypt.CryptProgram(typed);
        QApplication::restoreOverrideCursor();
        // A failure for a reason other than the password also keeps the dialog open, but leaves
        // the focus where it was.
        if (ok) dialog.accept();
        else if (crypt.WrongPassword()) password->setFocus();
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    allPrograms = all->isChecked();
    return accepted;
}

// The caller's string is written only after an accepted dialog; Cancel leaves it as it was.
bool g_fRunProjectPasswordDlg(QWidget* parent, std::string& result)
{
    QDialog dialog(parent);
    dialog.setObjectName("PCryptSet");
    dialog.setWindowTitle("设置工程密码");
    auto* form = new QFormLayout(&dialog);
    auto* password = passwordEdit(dialog, "Password", 8);
    auto* confirm = passwordEdit(dialog, "Confirm", 8);
    form->addRow("密    码：", password);
    form->addRow("确认密码：", confirm);
    form->addRow(new QLabel("该密码会在以后每次打开工程时进行校验\n将密码设置为空表示取消工程密码", &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        structCryptCheck check = g_fCheckProjectPassword(password->text().toStdString(), confirm->text().toStdString());
        // Removing the password needs a yes or no, so it is handled ahead of the general branch,
        // which would only show the text and refuse. Yes accepts the dialog with the field as
        // typed; No returns to the password field.
        if (check.nMessage == k_nMsgRemoveProjectPassword) {
            if (QMessageBox::question(&dialog, QString(), qs(g_fLoadString(check.nMessage)),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                dialog.accept();
            else
                password->setFocus();
            return;
        }
        if (check.nMessage) {
            QMessageBox::information(&dialog, QString(), qs(g_fLoadString(check.nMessage)));
            (check.focus == EnumCryptFocus::Confirm ? confirm : password)->setFocus();
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    result = password->text().toStdString();
    return true;
}
