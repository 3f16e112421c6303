#pragma once
// The SFC editor's registration: SFC programs open in CSFCDoc with CSFCView.

#include "docview/EditorFactory.h"

structEditorFactory g_fSFCEditorFactory();
