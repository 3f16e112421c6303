#pragma once
// The main frame's PC-side link state: protocol, interface, both settings
// records, and the protocol and interface in force before the simulation.

#include "comm/CommTypes.h"
#include "model/SettingsTypes.h"

struct structPCLinkState {
    int m_nProtocal = PROTOCAL_CPP;       // EnumProtocalType
    int m_nInterface = INTERFACE_SERIAL;  // EnumInterfaceType
    structSerialInfo m_SerialInfo;        // "CommunicaterConfig"
    structMSerialInfo m_MSerialInfo;      // "CommunicaterConfigModbus"
    int m_nSavedProtocal = PROTOCAL_CPP;
    int m_nSavedInterface = INTERFACE_SERIAL;
    int m_bGPRSLinked = 0;                // a GPRS peer connected and answered
    int m_bSimLinkLost = 0;               // the simulator link was lost; no link chosen since

    // The IDE works in simulation: its link is the TCP client to Sim.
    bool GoesToSimulator() const { return m_nInterface == INTERFACE_TCP_CLIENT; }
};

// The simulator link was lost and no link has been opened since: the flag
// and the library's hold on reopening together (any open of a link lifts the hold).
bool g_fSimLinkStillLost(const structPCLinkState& state);
