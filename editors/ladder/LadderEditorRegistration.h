#pragma once
// The ladder editor's registration: LD program files (FileType 1) open in
// the ladder document with its view. app/ registers it at start.

#include "docview/EditorFactory.h"

structEditorFactory g_fLadderEditorFactory();
