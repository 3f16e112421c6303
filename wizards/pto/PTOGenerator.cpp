/*
 * Turns a configuration into two lists of text lines and stores each list as a subprogram under
 * its configured name. Both lists take the start register and the step count from the same
 * configuration, so the block that one fills is the block the other names.
 */
#include "wizards/pto/PTOGenerator.h"

#include "wizards/pto/PTOStrings.h"

namespace pto {

std::vector<std::string> ParamProgramLines(const structPTOGuideData& c)
{
    // With nStartD 3000 and two steps, the speeds go to D3000 and D3004, the pulses to D3002 and
    // D3006, the maximum speed to D3008 and the last three values to D3010, D3011 and D3012: the
    // 13 registers that BlockSize() counts.
    const int s = c.nStartD;
    const int n = static_cast<int>(c.lstSteps.size());
    std::vector<std::string> lines = {g_fPTOString(19), "LD SM0"};
    for (int i = 0; i < n; ++i) {
        // 32-bit values are written as the signed text DMOV takes.
        lines.push_back(g_fPTOFormat(23, static_cast<int>(c.lstSteps[i].nSpeed), s + 4 * i));
        lines.push_back(g_fPTOFormat(23, static_cast<int>(c.lstSteps[i].nPulses), s + 4 * i + 2));
    }
    lines.push_back(g_fPTOFormat(23, c.nMaxSpeed, s + 4 * n));
    lines.push_back(g_fPTOFormat(24, c.nMinSpeed, s + 4 * n + 2));
    lines.push_back(g_fPTOFormat(24, c.nAccTime, s + 4 * n + 3));
    lines.push_back(g_fPTOFormat(24, c.nDecTime, s + 4 * n + 4));
    return lines;
}

std::vector<std::string> ExecProgramLines(const structPTOGuideData& c)
{
    return {g_fPTOFormat(22, c.ParamSubName.c_str()), "LD SM0",
            g_fPTOFormat(25, c.nStartD, static_cast<int>(c.lstSteps.size()), c.Port.c_str())};
}

namespace {

std::unique_ptr<structChildProgramData> program(const std::vector<std::string>& lines)
{
    auto data = std::make_unique<structChildProgramData>();
    for (const std::string& text : lines) {
        auto line = std::make_unique<structBaseData>();
        line->Text = text;
        data->lstLines.push_back(std::move(line));
    }
    return data;
}

} // namespace

bool Generate(structGuideResult* result, const structPTOGuideData* config)
{
    if (!result || !config) return false;
    result->mapChildPrograms[config->ParamSubName] = program(ParamProgramLines(*config));
    result->mapChildPrograms[config->ExecSubName] = program(ExecProgramLines(*config));
    return true;
}

} // namespace pto
