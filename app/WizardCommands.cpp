#include "WizardCommands.h"

#include "DocumentHost.h"
#include "TarvikApp.h"

#include "docview/EditorHost.h"
#include "model/FileHelpers.h"
#include "wizards/host/BuildZhiLing.h"
#include "wizards/host/ZhiLingSet.h"

#include <QWidget>

std::unique_ptr<CBuildZhiLing> g_fMakeWizardHost(QWidget* parent)
{
    IEditorHost* host = g_fEditorHost();
    if (!host) return nullptr;
    auto guide = std::make_unique<CBuildZhiLing>(*host);
    std::string folder = g_fGetConfigPath();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    guide->SetConfigPath(folder);
    // The wizard's dialogs belong to the main frame, never to whatever window
    // happens to be active (none, right after a confirmation box closed).
    QWidget* frame = nullptr;
    if (CTarvikApp* app = CTarvikApp::Instance()) frame = dynamic_cast<QWidget*>(app->DocumentHost());
    if (!frame && parent) frame = parent->window();
    guide->SetDialogParent(frame);
    guide->SetSaveProject([] { return CTarvikApp::Instance() && CTarvikApp::Instance()->SaveCurrentProject(); });
    guide->SetRefresh([] {
        if (CTarvikApp* app = CTarvikApp::Instance())
            if (IDocumentHost* frame = app->DocumentHost()) frame->RefreshWorkspaceBars();
    });
    guide->SetChooser([host, parent](const std::vector<std::string>& names, std::string& chosen) {
        return CZhiLingSet::Choose(host->Prompter(), names, chosen, parent);
    });
    return guide;
}

bool g_fMayRunWizard()
{
    CTarvikApp* app = CTarvikApp::Instance();
    return app && app->MayWriteProject();
}

void g_fRunInstructionWizard(QWidget* parent)
{
    // The host marks the project modified when it inserted programs.
    if (!g_fMayRunWizard()) return;
    if (auto guide = g_fMakeWizardHost(parent)) guide->RunGuide();
}
