#include "sysblock/ModuleModesRevision.h"

#include "defs/ModelFacts.h"
#include "model/ExpansionModulesMap.h"
#include "platform/ByteStream.h"

#include <map>
#include <string>

namespace {

using ModeMoves = std::map<std::int16_t, std::int16_t>; // the id of revision 1 -> the id now

// Revision 1: K, J, E, closed; now K, J, E in Celsius at 0, 2, 4, closed at 14.
const ModeMoves k_thermocouples = {{0, 0}, {1, 2}, {2, 4}, {3, 14}};
// Revision 1: Pt100, Pt1000, Cu50, closed; now Pt100 and Cu50 in Celsius at 0
// and 4, closed at 6.
const ModeMoves k_resistances = {{0, 0}, {1, 6}, {2, 4}, {3, 6}};
// The sensors of revision 1 that the modules no longer take, by their id then.
const std::map<std::int16_t, std::string> k_droppedResistances = {{1, "Pt1000"}};
const std::map<std::int16_t, std::string> k_droppedNone;
// The built-in thermocouple inputs: T and N change places.
const ModeMoves k_builtInThermocouples = {{6, 8}, {7, 9}, {8, 6}, {9, 7}};

struct structModuleMoves {
    const ModeMoves* moves;
    const std::map<std::int16_t, std::string>* dropped;
};
const std::map<std::string, structModuleMoves> k_moduleMoves = {
    {"QX310-2TC", {&k_thermocouples, &k_droppedNone}},
    {"QX310-4TC", {&k_thermocouples, &k_droppedNone}},
    {"QX310-2PT", {&k_resistances, &k_droppedResistances}},
    {"QX310-4PT", {&k_resistances, &k_droppedResistances}}};

// Moves the input channels first .. first+count-1; a channel whose sensor
// was dropped gets a line in `closed`, numbered among the module's input
// channels from 1.
void Move(std::uint16_t address, SpecModal& record, size_t first, size_t count, const ModeMoves& moves,
          const std::map<std::int16_t, std::string>& dropped, std::vector<std::string>& closed)
{
    int input = 0;
    for (size_t i = 0; i < first + count && i < record.Channels.size(); ++i) {
        SpecChannel& channel = record.Channels[i];
        if (!channel.IsInCh)
            continue;
        ++input;
        if (i < first)
            continue;
        if (const auto lost = dropped.find(channel.BFMModeIn.Value); lost != dropped.end())
            closed.push_back("地址" + std::to_string(address) + "的" + record.Name + "，输入通道" +
                             std::to_string(input) + "：原设为" + lost->second + "，现在的模块不再提供此类型，已关闭");
        const auto found = moves.find(channel.BFMModeIn.Value);
        if (found != moves.end())
            channel.BFMModeIn.Value = found->second;
    }
}

} // namespace

std::string g_fModuleModesRevisionBytes()
{
    platform::CByteWriter writer;
    writer.PutU16(k_nModuleModesRevision);
    return writer.Take();
}

bool g_fReadModuleModesRevision(std::string_view bytes, std::uint16_t& revision)
{
    platform::CByteReader reader(bytes);
    const std::uint16_t read = reader.GetU16();
    if (!reader.ok() || !reader.AtEnd() || read == 0)
        return false;
    revision = read;
    return true;
}

std::vector<std::string> g_fUpgradeModuleModes(CSpecModalsMap& map, std::uint16_t revision,
                                             const defs::structBuiltInAnalog* builtIn)
{
    std::vector<std::string> closed;
    if (revision >= 2)
        return closed;
    for (const auto& [address, record] : map.Items()) {
        if (!record)
            continue;
        if (const auto found = k_moduleMoves.find(record->Name); found != k_moduleMoves.end())
            Move(address, *record, 0, record->Channels.size(), *found->second.moves, *found->second.dropped, closed);
        else if (record->Name == defs::k_strBuiltInAnalogModule && builtIn && builtIn->bThermocouples)
            Move(address, *record, builtIn->nInputs + builtIn->nOutputs, builtIn->nTemperatures,
                 k_builtInThermocouples, k_droppedNone, closed);
    }
    return closed;
}
