#include "sysblock/SysBlockRecords.h"

#include "defs/ModelFacts.h"
#include "model/SysBlockData.h"
#include "sysblock/ModuleModesRevision.h"

#include <functional>
#include <string_view>
#include <vector>

namespace {

uint16_t BigWord(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]));
}

// Swaps the bytes of every 16-bit word: the record form and the PLC's form
// hold the same words in the two byte orders.
std::string SwapWords(std::string_view bytes)
{
    std::string out(bytes);
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

// The length in bytes of the PLC record at `at`, 0 when it cannot be told
// (a type of no known size or a record cut short).
size_t RecordLength(std::string_view data, size_t at)
{
    const size_t length = g_fSysBlockRecordSize(data.substr(at));
    return length != 0 && at + length <= data.size() ? length : 0;
}

// Splits a record's bytes into PLC records; what cannot be walked stays as
// one opaque tail (type 0).
struct structPiece {
    uint16_t type;
    std::string bytes;
};
std::vector<structPiece> Split(std::string_view data)
{
    std::vector<structPiece> pieces;
    size_t at = 0;
    while (at < data.size()) {
        const size_t length = RecordLength(data, at);
        if (length == 0) {
            pieces.push_back({0, std::string(data.substr(at))});
            break;
        }
        pieces.push_back({BigWord(data, at), std::string(data.substr(at, length))});
        at += length;
    }
    return pieces;
}

bool IsPartName(const std::string& name)
{
    if (name == k_strCommPortsRecord || name == k_strSpecModulesRecord || name == k_strModuleModesRecord ||
        name == k_strTerminalInRecord || name == k_strTerminalOutRecord)
        return true;
    for (EnumSysBlockPart part : k_sysBlockParts)
        if (name == g_fSysBlockRecordName(part))
            return true;
    return false;
}

structTerminalBlock& TerminalBlockOf(structSysBlockInfo& info, EnumSysBlockPart part)
{
    return part == SBPART_TERMINALIN ? info.TerminalIn : info.TerminalOut;
}

// Whether a project's own record holds what its part can read.
bool IsReadable(EnumSysBlockPart part, const std::string& bytes)
{
    if (part == SBPART_SPECMODULES) {
        CSpecModalsMap map;
        return map.Parse(bytes);
    }
    std::vector<uint16_t> words;
    return g_fReadTerminalBlock(bytes, part == SBPART_TERMINALIN, words);
}

} // namespace

std::string g_fDamagedRecordName(const std::string& name)
{
    return name + " (damaged)";
}

const char* g_fSysBlockRecordName(EnumSysBlockPart part)
{
    switch (part) {
    case SBPART_SAVEAREA: return "01 SaveArea";
    case SBPART_OUTSTATE: return "02 OutputState";
    case SBPART_WATCHDOG: return "03 Watchdog";
    case SBPART_CONSTSCAN: return "04 ConstantScan";
    case SBPART_POWERLOSS: return "05 PowerLoss";
    case SBPART_INPUTFILTER: return "06 InputFilter";
    case SBPART_ADVANCED: return "07 AdvancedSwitch";
    case SBPART_RUNINPUT: return "08 RunInput";
    case SBPART_PORT0: return "09 Port0";
    case SBPART_PORT1: return "10 Port1";
    case SBPART_INTPRIORITY: return "13 IntPriority";
    case SBPART_PORT2: return "16 Port2";
    case SBPART_SPECMODULES: return k_strSpecModulesRecord;
    case SBPART_TERMINALIN: return k_strTerminalInRecord;
    case SBPART_TERMINALOUT: return k_strTerminalOutRecord;
    }
    return "";
}

std::string g_fSysBlockRecord(const structSysBlockInfo& info, EnumSysBlockPart part)
{
    return SwapWords(g_fSysBlockPartBytes(info, part));
}

bool g_fReadSysBlockRecord(const std::string& record, EnumSysBlockPart part, structSysBlockInfo& info)
{
    return g_fReadSysBlockPart(SwapWords(record), part, info);
}

std::set<EnumSysBlockPart> g_fLoadSysBlockInfo(const CSysBlockData& block, structSysBlockInfo& info,
                                               IHWLexer* hardware)
{
    std::set<EnumSysBlockPart> found;
    auto take = [&](EnumSysBlockPart part, const std::string& bytes) {
        if (!found.count(part) && g_fReadSysBlockRecord(bytes, part, info))
            found.insert(part);
    };
    // Records under their own names first: they are what a page wrote last.
    for (EnumSysBlockPart part : k_sysBlockParts) {
        std::string bytes;
        if (block.GetRecord(g_fSysBlockRecordName(part), bytes))
            take(part, bytes);
    }
    for (const auto& [name, bytes] : block.Records()) {
        // The project's own records are no PLC records: never split them.
        if (IsPartName(name) || CSysBlockData::IsProjectOnly(name))
            continue;
        for (const structPiece& piece : Split(bytes))
            for (EnumSysBlockPart part : k_sysBlockParts)
                if (piece.type == part)
                    take(part, piece.bytes);
    }
    // The project's copy of every port record, when it has one, holds more
    // than the PLC's records: the records of the protocols not chosen.
    std::string ports;
    if (block.GetRecord(k_strCommPortsRecord, ports) && g_fReadCommPorts(ports, info.Ports))
        for (EnumSysBlockPart part : {SBPART_PORT0, SBPART_PORT1, SBPART_PORT2})
            found.insert(part);
    // A damaged map is left out: the sheet starts from an empty one, and a
    // confirmed page keeps the damaged bytes aside (g_fStoreSysBlockParts).
    std::string modules;
    if (block.GetRecord(k_strSpecModulesRecord, modules) && info.SpecModals.Parse(modules)) {
        found.insert(SBPART_SPECMODULES);
        std::string bytes;
        std::uint16_t revision = 1;
        if (block.GetRecord(k_strModuleModesRecord, bytes) && !g_fReadModuleModesRevision(bytes, revision))
            revision = 1;
        defs::structBuiltInAnalog builtIn;
        const bool stated = hardware && defs::g_fReadBuiltInAnalog(*hardware, builtIn);
        info.ModuleModesClosed = g_fUpgradeModuleModes(info.SpecModals, revision, stated ? &builtIn : nullptr);
    }
    // A damaged terminal record likewise: its block keeps the defaults and
    // tells why.
    for (EnumSysBlockPart part : {SBPART_TERMINALIN, SBPART_TERMINALOUT}) {
        std::string bytes;
        structTerminalBlock& terminals = TerminalBlockOf(info, part);
        if (!block.GetRecord(g_fSysBlockRecordName(part), bytes))
            continue;
        if (g_fReadTerminalBlock(bytes, part == SBPART_TERMINALIN, terminals.wWords, &terminals.strError)) {
            terminals.strError.clear();
            found.insert(part);
        }
    }
    return found;
}

void g_fStoreSysBlockParts(CSysBlockData& block, const structSysBlockInfo& info,
                           const std::set<EnumSysBlockPart>& parts)
{
    if (parts.empty())
        return;
    std::vector<std::pair<std::string, std::string>> rewritten;
    std::vector<std::string> emptied;
    for (const auto& [name, bytes] : block.Records()) {
        // The project's own records are no PLC records: never split them.
        if (IsPartName(name) || CSysBlockData::IsProjectOnly(name))
            continue;
        std::string kept;
        bool changed = false;
        for (const structPiece& piece : Split(bytes)) {
            if (piece.type != 0 && parts.count(static_cast<EnumSysBlockPart>(piece.type)))
                changed = true;
            else
                kept += piece.bytes;
        }
        if (!changed)
            continue;
        if (kept.empty())
            emptied.push_back(name);
        else
            rewritten.emplace_back(name, kept);
    }
    CSysBlockData result;
    for (const auto& [name, bytes] : block.Records())
        if (std::find(emptied.begin(), emptied.end(), name) == emptied.end())
            result.SetRecord(name, bytes);
    for (const auto& [name, bytes] : rewritten)
        result.SetRecord(name, bytes);
    for (EnumSysBlockPart part : parts) {
        if (part == SBPART_SPECMODULES || part == SBPART_TERMINALIN || part == SBPART_TERMINALOUT) {
            // A record the project could not read is kept aside, not overwritten.
            const std::string name = g_fSysBlockRecordName(part);
            std::string old;
            if (block.GetRecord(name, old) && !IsReadable(part, old))
                result.SetRecord(g_fDamagedRecordName(name), old);
            if (part == SBPART_SPECMODULES) {
                result.SetRecord(name, info.SpecModals.Serialise());
                result.SetRecord(k_strModuleModesRecord, g_fModuleModesRevisionBytes());
            } else
                result.SetRecord(name, g_fTerminalBlockBytes(
                                           part == SBPART_TERMINALIN ? info.TerminalIn.wWords : info.TerminalOut.wWords));
            continue;
        }
        result.SetRecord(g_fSysBlockRecordName(part), g_fSysBlockRecord(info, part));
        if (g_fPortOfPart(part) >= 0)
            result.SetRecord(k_strCommPortsRecord, g_fCommPortsBytes(info.Ports));
    }
    block.Clear();
    for (const auto& [name, bytes] : result.Records())
        block.SetRecord(name, bytes);
}
