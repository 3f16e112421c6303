#include "wizards/pto/PTOGuideRun.h"

#include "wizards/pto/PTOGenerator.h"
#include "wizards/pto/PTOGuideDlg.h"

#include <QApplication>
#include <QWidget>

namespace pto {

int RunInstruction(structGuideContext* context, structGuideResult* result, const WizardRunner& run)
{
    if (!context) return 0;
    structPTOGuideData config;
    bool finished = false;
    if (run) {
        finished = run(config, *context);
    } else {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
        CPTOGuideDlg dialog(config, *context, static_cast<QWidget*>(context->pParentWindow));
        finished = dialog.exec() == QDialog::Accepted;
    }
    if (!finished) return 0;
    // A finished wizard that could not hand its programs over has not succeeded.
    return Generate(result, &config) ? 1 : 0;
}

} // namespace pto
