#pragma once
// The "确定" and "取消" row of the CANopen master sheet and its dialogs,
// joined to the dialog's accept and reject.

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

QDialogButtonBox* g_fAddCanOpenButtons(QDialog* dialog, QBoxLayout* layout);
