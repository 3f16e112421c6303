#pragma once
// The data centre's model capability flags come from the model's hardware
// definition whenever the centre gets that model's reader.

#include "defs/HWLexer.h"
#include "model/DCenter.h"

inline void g_fTakeModCharacter(CDCenter& center, IHWLexer* hardware)
{
    structModCharacter record{};
    if (hardware) hardware->GetModCharacter(&record);
    center.SetModCharacter(record);
}
