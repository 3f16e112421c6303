#pragma once
// The "确定" and "取消" buttons of the ladder editor's modal dialogs, wired
// to the dialog's accept and reject.

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* g_fLadderOkCancel(QDialog* dialog);
