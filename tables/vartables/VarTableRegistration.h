#pragma once
// The variable tables' one registration: the global variable table's editor
// for project files of type 3 (the project tree opens a table through it)
// and the local variable pane of every program window.
//     g_fAttachVarTables(templates);

#include "docview/EditorFactory.h"

class CDocTemplateTable;

structEditorFactory g_fGlobalTableFactory();
// Registers the global table's editor and installs the local pane's maker.
void g_fAttachVarTables(CDocTemplateTable& templates);
