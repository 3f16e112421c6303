#pragma once
// Gives a project's data centre its model: the model library, its hardware
// reader and the model's feature flags (the ModCharacter record of the
// hardware definition), which the online operations read from the centre.

#include "defs/HWLexer.h"
#include "model/DCenter.h"

#include <string>

inline void g_fSetModelHardware(CDCenter& center, const std::string& modelLibrary, IHWLexer* hardware)
{
    center.SetHardwareFile(modelLibrary, hardware);
    structModCharacter features{};
    if (!hardware || !hardware->GetModCharacter(&features)) features = structModCharacter{};
    center.SetModCharacter(features);
}
