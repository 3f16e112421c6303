#include "TextEditorRegistration.h"

#include "InstructionListDoc.h"
#include "InstructionListView.h"

#include "app/TarvikApp.h"
#include "compiler/Creater.h"

void g_fRegisterTextEditors(CTarvikApp& app)
{
    structCompilerFactory factory;
    factory.fnCreateILVerifier = [](platform::TargetId window, CDCenter* center) -> IExecuter* {
        ICreater creater;
        return creater.CreateILVerifier(window, center);
    };
    factory.fnReleaseVerifier = [](IExecuter* verifier) { if (verifier) verifier->ReleaseVerifier(); };
    app.SetCompilerFactory(std::move(factory));
    if (structDocTemplate* il = app.GetDocTemplate(0)) {
        il->fnCreateDocument = [] { return std::unique_ptr<CMDIDocBase>(new CInstructionListDoc); };
        il->fnCreateEditor = [](CMDIDocBase& document) -> QWidget* {
            auto* doc = dynamic_cast<CInstructionListDoc*>(&document);
            return doc ? new CInstructionListView(doc) : nullptr;
        };
    }
}
