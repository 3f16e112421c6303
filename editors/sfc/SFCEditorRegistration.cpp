#include "SFCEditorRegistration.h"

#include "SFCDoc.h"
#include "SFCView.h"

#include "model/FileProp.h"

structEditorFactory g_fSFCEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CSFCView";
    factory.strDisplayName = "SFC";
    factory.fileTypes = {k_nFileSFC};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CSFCDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CSFCDoc*>(&document);
        return doc ? new CSFCView(doc) : nullptr;
    };
    return factory;
}
