/*
 * Connects the LCD screen editor to the application: a factory that creates the document and its
 * view for LCD screen files, and a function that runs the configuration sheet on the open
 * project's data, reached through the editor host.
 */
#include "editors/lcd/LCDEditorRegistration.h"

#include "docview/EditorHost.h"
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDView.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "project/ProjCenter.h"

structEditorFactory g_fLCDEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CLCDView";
    factory.strDisplayName = "LCD";
    factory.fileTypes = {k_nFileLcdScreen};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CLCDDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CLCDDoc*>(&document);
        // A document of another class gets no view.
        return doc ? new CLCDView(doc) : nullptr;
    };
    return factory;
}

void g_fRunLCDConfigSheet(QWidget* parent, const std::function<int(QDialog&)>& run)
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* centre = host ? host->DataCenter() : nullptr;
    // Without a host or its data centre there is nothing to configure; past this point host is not
    // null.
    if (!centre)
        return;
    CProjCenter* project = host->ProjectCenter();
    const bool editable = !host->IsOnlineModify() && host->IsMonitoring() != 1;
    CLCDConfigSheet sheet(*centre->GetLcdCfg(),
                          project ? g_fLCDScreenChoices(project->GetFileList()) : std::vector<structLCDScreenChoice>{},
                          editable, parent);
    sheet.m_fnModified = [centre] { centre->SetModifyFlag(true); };
    // A given run function replaces the modal loop. The sheet is a local object, so run must be
    // done with it on return.
    if (run)
        run(sheet);
    else
        sheet.exec();
}
