#include "TextEditorRegistration.h"

#include "InstructionListDoc.h"
#include "InstructionListView.h"

#include "model/FileProp.h"

structEditorFactory g_fTextEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CInstructionListView";
    factory.strDisplayName = "IL";
    factory.fileTypes = {k_nFileIL};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CInstructionListDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CInstructionListDoc*>(&document);
        return doc ? new CInstructionListView(doc) : nullptr;
    };
    return factory;
}
