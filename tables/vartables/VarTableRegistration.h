#pragma once
// The variable tables' one registration: the global variable table's editor
// for project files of type 3 (the project tree opens a table through it).
//     templates.RegisterEditor(g_fGlobalTableFactory());

#include "docview/EditorFactory.h"

structEditorFactory g_fGlobalTableFactory();
