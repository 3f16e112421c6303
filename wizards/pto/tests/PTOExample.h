#pragma once
// The example envelope: port Y0, block at D3000, two steps (10500 Hz for
// 1000 pulses, 20000 Hz for 5000), 100000 and 500 Hz, 1000 ms ramps, the
// programs named "PLS_SET" and "PLS_EXE".

#include "wizards/pto/PTOGuideData.h"

inline structPTOGuideData g_fExamplePTOConfig()
{
    structPTOGuideData config;
    config.lstSteps = {{10500, 1000}, {20000, 5000}};
    config.ParamSubName = "PLS_SET";
    config.ExecSubName = "PLS_EXE";
    return config;
}
