#include "EditorRegistration.h"

#include "TarvikApp.h"

#include "compiler/Creater.h"
#include "editors/ladder/LadderEditorRegistration.h"
#include "editors/lcd/LCDEditorRegistration.h"
#include "editors/text/TextEditorRegistration.h"
#include "tables/vartables/VarTableRegistration.h"
#include "sysblock/SysBlockRegistration.h"

namespace {

structCompilerFactory compilerFactory()
{
    structCompilerFactory factory;
    factory.fnCreateILVerifier = [](platform::TargetId window, CDCenter* center) -> IExecuter* {
        ICreater creater;
        return creater.CreateILVerifier(window, center);
    };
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
    templates.RegisterEditor(g_fLCDEditorFactory());
    g_fAttachVarTables(templates);
    g_fRegisterSystemBlockSheet();
}
