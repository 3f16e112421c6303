#include "tables/xref/XRefRegistration.h"

#include "docview/MDIDocBase.h"
#include "model/FileProp.h"
#include "tables/xref/RefTblDoc.h"
#include "tables/xref/RefTblWidget.h"
#include "tables/xref/UsageDoc.h"
#include "tables/xref/UsageWidget.h"

structEditorFactory g_fUsageTableFactory()
{
    structEditorFactory factory;
    factory.strId = "CUsageView";
    factory.strDisplayName = "Element usage table";
    factory.fileTypes = {k_nFileUsage};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CUsageDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CUsageDoc*>(&document);
        return doc ? new CUsageWidget(*doc) : nullptr;
    };
    return factory;
}

structEditorFactory g_fCrossRefTableFactory()
{
    structEditorFactory factory;
    factory.strId = "CRefTblView";
    factory.strDisplayName = "Cross-reference table";
    factory.fileTypes = {k_nFileCrossRef};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CRefTblDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CRefTblDoc*>(&document);
        return doc ? new CRefTblWidget(*doc) : nullptr;
    };
    return factory;
}
