// The exports of the positioning wizard plug-in.

#include "wizards/guide/GuideRecords.h"
#include "wizards/guide/GuideVersion.h"
#include "wizards/pos/POSGuideRun.h"

TARVIK_VERSION_RECORD("040904B0\\CompanyName=Halvex\0"
                      "040904B0\\Comments=Instruction Guide\0"
                      "040904B0\\InternalName=POS\0"
                      "040904B0\\FileDescription=POS DLL\0"
                      "040904B0\\ProductName=POS Dynamic Link Library\0"
                      "040904B0\\FileVersion=1.0.0.1\0"
                      TARVIK_INTERFACE_VERSION_ENTRY);

extern "C" __attribute__((visibility("default"))) int GetGuideID() { return k_nGuideMaskPOS; }

extern "C" __attribute__((visibility("default"))) int Instruction(structGuideContext* context, int,
                                                                  structGuideResult* result)
{
    return pos::RunInstruction(context, result);
}

extern "C" __attribute__((visibility("default"))) int ModifyPOS(structGuideContext* context,
                                                                structPOSGuideData* data, structGuideResult* result)
{
    return pos::RunModify(context, data, result);
}
