#include "tables/montable/MonTableRegistration.h"

#include "model/FileProp.h"
#include "tables/montable/MonTableDoc.h"
#include "tables/montable/MonTableWidget.h"

structEditorFactory g_fMonitorTableFactory()
{
    structEditorFactory factory;
    factory.strId = "CMonTableView";
    factory.strDisplayName = "Monitor table";
    factory.fileTypes = {k_nFileMonitor};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CMonTableDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CMonTableDoc*>(&document);
        return doc ? new CMonTableWidget(*doc) : nullptr;
    };
    return factory;
}
