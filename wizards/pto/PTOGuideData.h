#pragma once
// The envelope pulse-output wizard's configuration: one high-speed output
// port drives a motor through a motion outline of up to 255 steps, each a
// target speed and a number of pulses, under common speed limits and ramp times.

#include "defs/PulseOutputs.h"

#include <cstdint>
#include <string>
#include <vector>

struct structPTOStepData {
    uint32_t nSpeed = 0;  // target speed, Hz
    uint32_t nPulses = 0; // pulses of the step
};

struct structPTOGuideData {
    std::string Port = "Y0";
    int nMaxSpeed = defs::k_nPulseOutputMaxHz; // Hz, at most the pulse outputs' highest frequency
    int nMinSpeed = 500;    // Hz; also the start and end speed of the outline
    int nAccTime = 1000;    // ms, lowest to highest speed
    int nDecTime = 1000;    // ms, highest to lowest speed
    std::vector<structPTOStepData> lstSteps;
    int nStartD = 3000; // first D register of the parameter block
    int nEndD = 0;      // last D register of the parameter block
    std::string ParamSubName;
    std::string ExecSubName;

    // Registers the parameter block takes: four per step and five more.
    int BlockSize() const { return 4 * static_cast<int>(lstSteps.size()) + 5; }
};

// A refusal of a check: the message's string id, its formatted text and the
// field that gets the focus.
enum class EnumPTOField { None, Port, MaxSpeed, MinSpeed, AccTime, DecTime, Address, ParamName, ExecName, Speed, Pulses };

struct structPTORefusal {
    int nStringId = 0;
    std::string strText;
    EnumPTOField field = EnumPTOField::None;
};
