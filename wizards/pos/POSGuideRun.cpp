#include "wizards/pos/POSGuideRun.h"

#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/POSWizardDlg.h"

#include <QApplication>
#include <QWidget>

namespace pos {

namespace {

int run(structGuideContext* context, structPOSGuideData& config, structGuideResult* result, int mode,
        const WizardRunner& runner)
{
    if (!context || !result) return 0;
    config.nDFirst = context->nDFirst;
    config.nDLast = context->nDLast;
    config.nMFirst = context->nMFirst;
    config.nMLast = context->nMLast;
    bool finished = false;
    if (runner) {
        finished = runner(config, *context, mode);
    } else {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
        CPOSWizardDlg dialog(config, *context, mode, static_cast<QWidget*>(context->pParentWindow));
        finished = dialog.exec() == QDialog::Accepted;
    }
    return finished ? Generate(result, &config) : 0;
}

} // namespace

int RunInstruction(structGuideContext* context, structGuideResult* result, const WizardRunner& runner)
{
    structPOSGuideData config;
    return run(context, config, result, 0, runner);
}

int RunModify(structGuideContext* context, structPOSGuideData* data, structGuideResult* result,
              const WizardRunner& runner)
{
    return data ? run(context, *data, result, 1, runner) : 0;
}

} // namespace pos
