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
// Command 33019 "指令向导(&I)...".
void g_fRunInstructionWizard(QWidget* parent);
