#pragma once
// Entry points of the Simcore library for a host that loads it at run time.

#include "sim/ExecUCode.h"

extern "C" {
// A new engine on the steady clock; released with SimcoreDestroyEngine.
sim::CExecUCode* SimcoreCreateEngine();
void SimcoreDestroyEngine(sim::CExecUCode* engine);
}
