#pragma once
// The application's side of the instruction wizards: a wizard host set up
// for one command with the program's wizard folder, the whole-project save,
// the tree refresh and the chooser dialog.

#include <memory>
#include <string>
#include <vector>

class CBuildZhiLing;
class QWidget;

// A host for one command; null without an editor host.
std::unique_ptr<CBuildZhiLing> g_fMakeWizardHost(QWidget* parent);
// A wizard writes its programs into the project: asked before one runs
// (a project open read-only is offered to be saved under a new name first).
bool g_fMayRunWizard();
// Command 33019 "指令向导(&I)...".
void g_fRunInstructionWizard(QWidget* parent);
