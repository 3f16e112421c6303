#pragma once
// What the LCD dialogs share: the prompter they show refusals with (the
// editor host's, else the process-wide one), text conversion and the
// "确定"/"取消" button row.

#include "docview/EditorHost.h"
#include "platform/Prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include <string>

namespace lcddlg {

inline platform::IPrompter& Prompter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->Prompter() : platform::g_fPrompter();
}

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

inline QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace lcddlg
