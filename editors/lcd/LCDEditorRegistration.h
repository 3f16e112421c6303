#pragma once
// The LCD designer's registration: LCD screen files (FileType 11) open in
// the screen document with its designer view. app/ registers it at start and
// calls the configuration sheet and the screen properties dialog from the
// project tree.

#include "docview/EditorFactory.h"

#include <functional>

class QDialog;
class CLCDFilePropDlg;

structEditorFactory g_fLCDEditorFactory();
// "系统设定" over the open project's LCD configuration (through the editor
// host); OK only when neither online modify nor monitoring is on.
void g_fRunLCDConfigSheet(QWidget* parent, const std::function<int(QDialog&)>& run = nullptr);
