#pragma once
// The configuration dialog of a module by its ModuleType: analog (0-2),
// thermocouple and resistance thermometer (3, 4), frequency/voltage (5),
// temperature control (6), high-speed counter (7), GPRS (8), weighing (10).
// The built-in analog module (9) has its page instead; any other type has
// no dialog (null).

#include "sysblock/modules/ModuleDlg.h"

#include <memory>

std::unique_ptr<CModuleDlg> g_fCreateModuleDlg(const SpecModal& record, ISpecModalLexer* reader, IHWLexer* hardware);
