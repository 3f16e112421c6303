#pragma once
// The command code of the connected PLC's protocol version: the version-1 or
// the version-2 code, 0 for any other version.

#include "comm/Comm.h"

inline EnumCmd g_fCommandCode(EnumCmd version1, EnumCmd version2)
{
    const int version = CComm::m_nPLCVersion.load();
    return version == 1 ? version1 : version == 2 ? version2 : 0;
}
