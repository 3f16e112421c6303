#pragma once
// Gives a project's data centre its model: the model library, its hardware
// and instruction readers and the model's feature flags (the ModCharacter
// record of the hardware definition), which the online operations read from
// the centre. The editors' dialogs ask the centre for the readers from the
// first moment a project stands, before any line was checked or compiled.

#include "defs/HWLexer.h"
#include "model/DCenter.h"

#include <string>

inline void g_fSetModelReaders(CDCenter& center, const std::string& modelLibrary, IHWLexer* hardware,
                               IInstLexer* instructions)
{
    center.SetHardwareFile(modelLibrary, hardware);
    center.SetLexer(hardware, instructions, nullptr);
    structModCharacter features{};
    if (!hardware || !hardware->GetModCharacter(&features)) features = structModCharacter{};
    center.SetModCharacter(features);
}
