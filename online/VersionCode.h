#pragma once
// The command code of a PLC command for the connected PLC's protocol
// version: the version-1 code, the version-2 code, or 0 for any other version.

#include "comm/Comm.h"

inline EnumCmd g_fVersionCode(EnumCmd version1, EnumCmd version2)
{
    const int32_t version = CComm::m_nPLCVersion.load();
    return version == 1 ? version1 : version == 2 ? version2 : 0;
}
