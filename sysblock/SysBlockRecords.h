#pragma once
// The system block's parts as records of the project's block (CSysBlockData):
// the one place that names them. A record is a part in the PLC's form, its
// 16-bit words most significant byte first; the image carries the records in
// name order, so the names keep the PLC's record order (the retention ranges
// first, where the PLC looks for them) and sort before any other record.

#include "sysblock/SysBlockInfo.h"

#include <set>
#include <string>

class CSysBlockData;
class IHWLexer;

// The project's own record of all serial-port settings (g_fCommPortsBytes),
// stored with any port part. It is kept out of the image: the PLC reads one
// record per port.
constexpr const char* k_strCommPortsRecord = "~CommPorts";
// The project's own record of the special-module map (CSpecModalsMap's
// byte form), the part SBPART_SPECMODULES; kept out of the image.
constexpr const char* k_strSpecModulesRecord = "~SpecModules";
// The project's own record of the revision of the map's mode ids
// (ModuleModesRevision.h), stored with the map; kept out of the image.
constexpr const char* k_strModuleModesRecord = "~SpecModuleModes";
// The project's own records of the QXNW terminal blocks
// (g_fTerminalBlockBytes), the parts SBPART_TERMINALIN and
// SBPART_TERMINALOUT; kept out of the image.
constexpr const char* k_strTerminalInRecord = "~TerminalIn";
constexpr const char* k_strTerminalOutRecord = "~TerminalOut";
// The name under which a project's own record that could not be read is
// kept when a page stores a new one ("~SpecModules (damaged)").
std::string g_fDamagedRecordName(const std::string& name);

// The record name of a part ("" for an unknown part).
const char* g_fSysBlockRecordName(EnumSysBlockPart part);

// A part in the PLC's form, and back (false, the part unchanged, for bytes
// that are not the part).
std::string g_fSysBlockRecord(const structSysBlockInfo& info, EnumSysBlockPart part);
bool g_fReadSysBlockRecord(const std::string& record, EnumSysBlockPart part, structSysBlockInfo& info);

// Reads the parts the block holds, wherever they are: under their own names
// or inside a record of several (an uploaded image is one record). Parts the
// block does not hold keep their values in `info`. Returns the parts found.
// A terminal record that cannot be read leaves its block as it was and puts
// the reason into the block's strError. A special-module map of an earlier
// revision is read with the mode ids of now (g_fUpgradeModuleModes); hardware,
// the model's hardware definition (null: none), tells the built-in module's
// thermocouple inputs.
std::set<EnumSysBlockPart> g_fLoadSysBlockInfo(const CSysBlockData& block, structSysBlockInfo& info,
                                               IHWLexer* hardware = nullptr);

// Writes the parts into the block under their names; an earlier copy of one
// of them in another record is taken out of that record, so the image holds
// each part once. A project's own record that could not be read is kept
// under g_fDamagedRecordName before it is replaced; the map goes with the
// revision of its mode ids. Every other record stays as it was.
void g_fStoreSysBlockParts(CSysBlockData& block, const structSysBlockInfo& info,
                           const std::set<EnumSysBlockPart>& parts);
