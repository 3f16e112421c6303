// The exports of the envelope pulse-output wizard plug-in.

#include "wizards/guide/GuideRecords.h"
#include "wizards/guide/GuideVersion.h"
#include "wizards/pto/PTOGuideRun.h"

// The literals have no commas between them and join into one, so each entry carries its own ending
// NUL.
TARVIK_VERSION_RECORD("040904B0\\CompanyName=Halvex\0"
                      "040904B0\\Comments=Instruction Guide\0"
                      "040904B0\\InternalName=PTO\0"
                      "040904B0\\FileDescription=PTO DLL\0"
                      "040904B0\\ProductName=PTO Dynamic Link Library\0"
                      "040904B0\\FileVersion=1.0.0.1\0"
                      TARVIK_INTERFACE_VERSION_ENTRY);

extern "C" __attribute__((visibility("default"))) int GetGuideID() { return k_nGuideMaskPTO; }

// C linkage and default visibility let a host find the function by its plain name. The unnamed int
// is ignored.
extern "C" __attribute__((visibility("default"))) int Instruction(structGuideContext* context, int,
                                                                  structGuideResult* result)
{
    return pto::RunInstruction(context, result);
}
