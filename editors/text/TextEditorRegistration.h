#pragma once
// The text editors' registration: the instruction-list editor opens IL
// program files (FileType 0) with its document and view. app/ registers it
// with the document templates at start.

#include "docview/EditorFactory.h"

structEditorFactory g_fTextEditorFactory();
// The data-block editor opens the project's data block (FileType 4).
structEditorFactory g_fDataBlockEditorFactory();
