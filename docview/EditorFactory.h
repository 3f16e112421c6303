#pragma once
// structEditorFactory: the one registration an editor folder exports. It
// names the editor, the kinds of project file it opens and how it makes its
// document and its view over it. app/ registers every editor at start with
// one line:
//     templates.RegisterEditor(g_fTextEditorFactory());
// and the document templates then open those files in that editor.

#include "EditorMenu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class CMDIDocBase;

struct structEditorFactory {
    std::string strId;            // the view class it provides ("CInstructionListView")
    std::string strDisplayName;   // for diagnosis
    std::vector<int> fileTypes;   // FileType values of structFileProp it opens
    // A new, empty document for a file of the type.
    std::function<std::unique_ptr<CMDIDocBase>(int fileType)> fnCreateDocument;
    // The view over a document this factory made; null when it cannot show it.
    std::function<QWidget*(CMDIDocBase& document)> fnCreateView;
    // The menus the editor adds to the menu bar while its window is active.
    std::vector<structEditorMenu> menus;
};
