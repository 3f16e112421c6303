#pragma once
// The monitor table's registration with the document layer: file type 6
// opens a CMonTableDoc in a CMonTableWidget. app/ calls it with one line.

#include "docview/EditorFactory.h"


structEditorFactory g_fMonitorTableFactory();
