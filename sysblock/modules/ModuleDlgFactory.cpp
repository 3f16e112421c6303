/*
 * Turns a record's ModuleType into the dialog class that edits it and gives the caller sole
 * ownership of the new object. The dialog is only constructed here; its Open() has still to run
 * before it counts as loaded.
 */
#include "sysblock/modules/ModuleDlgFactory.h"

#include "sysblock/modules/MoniADDASet.h"
#include "sysblock/modules/MoniFVSet.h"
#include "sysblock/modules/MoniHCSet.h"
#include "sysblock/modules/MoniJNVSet.h"
#include "sysblock/modules/MoniLCSet.h"
#include "sysblock/modules/MoniTCSet.h"
#include "sysblock/modules/MoniWTSet.h"

std::unique_ptr<CModuleDlg> g_fCreateModuleDlg(const SpecModal& record, ISpecModalLexer* reader, IHWLexer* hardware)
{
    switch (record.ModuleType) {
    // One class serves all three types because it counts the record's input and output channels
    // itself.
    case k_nSpecAD:
    case k_nSpecDA:
    case k_nSpecAM: return std::make_unique<CMoniADDASet>(&record, reader, hardware);
    case k_nSpecTC:
    case k_nSpecPT: return std::make_unique<CMoniTCSet>(&record, reader, hardware);
    case k_nSpecFV: return std::make_unique<CMoniFVSet>(&record, reader, hardware);
    case k_nSpecTemperatureControl: return std::make_unique<CMoniLCSet>(&record, reader, hardware);
    case k_nSpecHighSpeedCounter: return std::make_unique<CMoniHCSet>(&record, reader, hardware);
    case k_nSpecCommunication: return std::make_unique<CMoniJNVSet>(&record, reader, hardware);
    case k_nSpecWeighing: return std::make_unique<CMoniWTSet>(&record, reader, hardware);
    // Callers must test for null before they use the result.
    default: return nullptr;
    }
}
