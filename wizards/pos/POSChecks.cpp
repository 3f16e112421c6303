#include "wizards/pos/POSChecks.h"

#include "defs/PulseOutputs.h"
#include "platform/TextCodec.h"
#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/POSStrings.h"

namespace pos {

std::string CheckCapacity(const structPOSGuideData& config, const std::vector<int>& types)
{
    long long words = 0;
    for (int type : types) words += BlockWords(type);
    const long long last = static_cast<long long>(config.nStartD) + 1 + words;
    if (last > config.nDLast) return g_fPOSFormat(10024, "D", config.nDLast);
    const long long segments = static_cast<long long>(types.size());
    if (config.nMLast < config.nMElement + segments - 1) return g_fPOSFormat(10024, "M", config.nMLast);
    return {};
}

std::string CheckCapacityUpTo(const structPOSGuideData& config, int upTo)
{
    std::vector<int> types;
    for (const auto& [key, step] : config.mapSteps)
        if (key <= upTo && step) types.push_back(step->nType);
    return CheckCapacity(config, types);
}

std::string CheckProgramSteps(const structPOSGuideData& config, const structGuideContext& context)
{
    if (context.nProgramSteps <= 0 || !context.pfnCountSteps) return {};
    const std::vector<std::string> lines = ProgramLines(config);
    structGuideSteps steps;
    if (!context.pfnCountSteps(context.pStepCounter, &lines, &steps)) return {};
    if (steps.nProgram > context.nProgramSteps && steps.nSubroutine >= 0)
        return g_fPOSFormat(10113, steps.nSubroutine, steps.nProgram, context.nProgramSteps);
    if (steps.nSubroutine > context.nProgramSteps) return g_fPOSFormat(10114, steps.nSubroutine, context.nProgramSteps);
    return {};
}

namespace {

constexpr int k_nSpeedRange = 10108; // "%s … %d … %d"

std::string checkSpeed(int speed, int lowest, const std::string& label)
{
    if (speed < lowest || speed > defs::k_nPulseOutputMaxHz)
        return g_fPOSFormat(k_nSpeedRange, label.c_str(), lowest, static_cast<int>(defs::k_nPulseOutputMaxHz));
    return {};
}

} // namespace

std::string CheckInitialSpeed(int speed, const std::string& label) { return checkSpeed(speed, 0, label); }

std::string CheckMaximumSpeed(int speed, const std::string& label) { return checkSpeed(speed, 1, label); }

std::string CheckSubprogramName(const std::string& name, const std::vector<std::string>& captions)
{
    if (name.empty()) return g_fPOSString(19);
    if (name.find_first_of(" \"*,./:<>?\\|") != std::string::npos) return g_fPOSString(20);
    for (const std::string& caption : captions)
        if (platform::g_fEqualsNoCase(caption, name)) return g_fPOSFormat(21, name.c_str());
    return {};
}

std::string CheckStartD(int startD, const structPOSGuideData& config)
{
    if (startD < config.nDFirst || startD > config.nDLast) return g_fPOSFormat(10039, "D", config.nDFirst, config.nDLast);
    return {};
}

int XPulsePortOfEntry(int entry) { return entry <= 0 ? 0 : entry + 3; }

int EntryOfXPulsePort(int port) { return port == 0 ? 0 : port - 3; }

} // namespace pos
