#pragma once
// The usage and cross-reference tables' registrations: the element usage
// table for project files of type 10 and the cross-reference table for
// type 7 (both entries name the project's cross-reference file).
//     templates.RegisterEditor(g_fUsageTableFactory());
//     templates.RegisterEditor(g_fCrossRefTableFactory());

#include "docview/EditorFactory.h"

structEditorFactory g_fUsageTableFactory();
structEditorFactory g_fCrossRefTableFactory();
