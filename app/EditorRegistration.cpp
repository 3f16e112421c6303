/*
 * Connects the editors, the tables, the system-block pages and the verifiers to the application in
 * one pass. The verifiers are set first, then the factories go into the application's own template
 * table, and the system-block pages come last through registrations that need neither the
 * application nor that table.
 */
#include "EditorRegistration.h"

#include "TarvikApp.h"

#include "compiler/Creater.h"
#include "editors/ladder/LadderEditorRegistration.h"
#include "editors/lcd/LCDEditorRegistration.h"
#include "editors/sfc/SFCEditorRegistration.h"
#include "editors/text/TextEditorRegistration.h"
#include "tables/montable/MonTableRegistration.h"
#include "tables/vartables/VarTableRegistration.h"
#include "tables/xref/XRefRegistration.h"
#include "sysblock/SysBlockRegistration.h"
#include "sysblock/modules/ModulesPageRegistration.h"
#include "commcfg/can/CanPortsRegistration.h"
#include "commcfg/canopen/CanOpenPagesRegistration.h"
#include "commcfg/modbuslink/ModbusLinkRegistration.h"
#include "commcfg/modules/CommModulesRegistration.h"
#include "commcfg/ports/CommPortsRegistration.h"

namespace {

// Hands over plain functions, so the application can create and release verifiers without dealing
// with ICreater itself.
structCompilerFactory compilerFactory()
{
    structCompilerFactory factory;
    factory.fnCreateILVerifier = [](platform::TargetId window, CDCenter* center) -> IExecuter* {
        // The creater lives only for this call, while the verifier goes on to the caller, who
        // gives it back through fnReleaseVerifier.
        ICreater creater;
        return creater.CreateILVerifier(window, center);
    };
    factory.fnCreateDBVerifier = [](platform::TargetId window, unsigned lastD, unsigned lastR) -> IExecuter* {
        ICreater creater;
        return creater.CreateDBVerifier(window, lastD, lastR);
    };
    // Release goes through the verifier's own method, not delete, and a null verifier is accepted.
    factory.fnReleaseVerifier = [](IExecuter* verifier) { if (verifier) verifier->ReleaseVerifier(); };
    return factory;
}

} // namespace

void g_fAttachEditors(CTarvikApp& app)
{
    app.SetCompilerFactory(compilerFactory());
    CDocTemplateTable& templates = app.Templates();
    // One line per editor.
    templates.RegisterEditor(g_fTextEditorFactory());
    templates.RegisterEditor(g_fDataBlockEditorFactory());
    templates.RegisterEditor(g_fLadderEditorFactory());
    templates.RegisterEditor(g_fSFCEditorFactory());
    templates.RegisterEditor(g_fLCDEditorFactory());
    // Unlike its neighbours this call takes the table itself and does its own registering.
    g_fAttachVarTables(templates);
    templates.RegisterEditor(g_fMonitorTableFactory());
    templates.RegisterEditor(g_fUsageTableFactory());
    templates.RegisterEditor(g_fCrossRefTableFactory());
    g_fRegisterSystemBlockPages();
}

void g_fRegisterSystemBlockPages()
{
    g_fRegisterSystemBlockSheet();
    g_fRegisterCommPortsPage();
    g_fRegisterCanPortsPage();
    g_fRegisterCanOpenMasterSheet();
    g_fRegisterCommModulesPage();
    g_fRegisterModbusLinkPage();
    g_fRegisterSpecialModules();
}
