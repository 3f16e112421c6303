#pragma once
// CPortDialog: what the port and module dialogs share over their logic: OK
// hands the controls to the logic, and a refusal shows its message through
// the host's prompter and puts the focus on the field at fault, its text
// selected; the dialog stays open and nothing is written. Cancel closes.

#include "sysblock/SysBlockPage.h"

#include <QDialog>

#include <optional>

namespace platform { class IPrompter; }
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLineEdit;

// The prompter of the communication pages and dialogs: the host's, or the
// platform's when no host is installed.
platform::IPrompter& g_fPortPrompter();

class CPortDialog : public QDialog {
    Q_OBJECT
public:
    QDialogButtonBox* Buttons() const { return m_pButtons; }
    // The OK button: true when the logic accepted and the dialog closed.
    bool OnOK();

protected:
    CPortDialog(const QString& caption, QWidget* parent);
    // The dialog's rows, then its "默认值" button (when wanted) and OK/Cancel.
    void Finish(QGridLayout* rows, bool defaultsButton);

    virtual void Pull() = 0;
    virtual void Push() = 0;
    // The logic's OK: writes the record, or refuses.
    virtual std::optional<structPageError> Accept() = 0;
    virtual QWidget* Field(int field) = 0;
    virtual void OnDefaults() {}

    static QComboBox* List(const QStringList& entries, QWidget* parent);
    // The line-format lists: the first `count` baud rates ("1200" …), the
    // parities "不校验", "奇校验", "偶校验".
    static QComboBox* BaudList(int count, QWidget* parent);
    static QComboBox* ParityList(QWidget* parent);
    // A digits-only edit of at most 15 characters.
    static QLineEdit* Number(QWidget* parent);
    static void Select(QComboBox* list, int position);
    static void SetText(QLineEdit* edit, const std::string& text);
    static std::string Text(const QLineEdit* edit);

private:
    QDialogButtonBox* m_pButtons = nullptr;
};
