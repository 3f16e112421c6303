#pragma once
// CProgramCompare: whether the program in the connected PLC is the
// project's compiled program: the 16-bit CRC of the local program image
// against the one the PLC reports. The comparison command compiles the
// project first when its image is stale; monitoring runs the comparison
// before it starts and lets the user go on despite a difference.

#include "TransferHost.h"

#include <string>

class IOnlineFrame;

constexpr int k_nPendingCompare = 8;

class CProgramCompare {
public:
    CProgramCompare(IOnlineFrame& frame, ITransferHost& host) : m_frame(frame), m_host(host) {}

    // Command 32883.
    void OnCompareProgram();
    // The compile-finished dispatch for pending action 8.
    void OnBuildFinished(bool succeeded);
    // True when the PLC's program matches (or, before monitoring, the user accepts the difference).
    bool ValidatePLCProgram(bool forMonitoring);
    // The same check for the project file given (the main frame's monitoring uses it).
    static bool ValidateProgramOf(IOnlineFrame& frame, const std::string& projectFile, bool forMonitoring);

private:
    IOnlineFrame& m_frame;
    ITransferHost& m_host;
};
