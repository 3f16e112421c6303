#pragma once
// The file form of a CANopen master configuration, as the project keeps it:
// bus parameters, guarding, the slaves with their PDOs and both D-word maps,
// low byte first.

#include "commcfg/CommCanOpen.h"

namespace platform {
class CByteReader;
class CByteWriter;
} // namespace platform

void g_fWriteCanOpen(platform::CByteWriter& w, const CCommCanOpen& config);
// False, `config` unchanged, on truncated or inconsistent bytes (more than
// 32 slaves, a PDO with more than 8 objects, a map with more than 256 entries).
bool g_fReadCanOpen(platform::CByteReader& r, CCommCanOpen& config);
