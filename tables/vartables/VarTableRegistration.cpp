#include "tables/vartables/VarTableRegistration.h"

#include "docview/DocTemplateTable.h"
#include "docview/LocalVarPane.h"
#include "model/FileProp.h"
#include "tables/vartables/GTableDoc.h"
#include "tables/vartables/GTableWidget.h"
#include "tables/vartables/LTableWidget.h"

structEditorFactory g_fGlobalTableFactory()
{
    structEditorFactory factory;
    factory.strId = "CGTableView";
    factory.strDisplayName = "Global variable table";
    factory.fileTypes = {k_nFileGVT};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CGTableDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CGTableDoc*>(&document);
        return doc ? new CGTableWidget(*doc) : nullptr;
    };
    return factory;
}

void g_fAttachVarTables(CDocTemplateTable& templates)
{
    templates.RegisterEditor(g_fGlobalTableFactory());
    g_fSetLocalVarPaneFactory([](CMDIDocBase& document) -> QWidget* { return new CLTableWidget(document); });
}
