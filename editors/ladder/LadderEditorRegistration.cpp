#include "LadderEditorRegistration.h"

#include "LadderDoc.h"
#include "LadderView.h"

#include "model/FileProp.h"

structEditorFactory g_fLadderEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CLadderView";
    factory.strDisplayName = "LD";
    factory.fileTypes = {k_nFileLD};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CLadderDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CLadderDoc*>(&document);
        return doc ? new CLadderView(doc) : nullptr;
    };
    return factory;
}
