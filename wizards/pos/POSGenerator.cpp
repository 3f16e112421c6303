#include "wizards/pos/POSGenerator.h"

#include "wizards/guide/GuideFormat.h"
#include "wizards/pos/POSStrings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pos {

namespace {

bool isEmpty(const structPOSStepData& s)
{
    return s.nStartSpeed == 0 && s.nMaxSpeed == 0 && s.nAccTime == 0 && s.nStartX == 0 && s.nStartY == 0 &&
           s.nEndX == 0 && s.nEndY == 0 && s.nCenterX == 0 && s.nCenterY == 0;
}

int typeNameId(int type) { return type == 1 ? 30 : type == 2 ? 28 : 29; }

unsigned high(int value) { return static_cast<uint32_t>(value) >> 16; }
unsigned low(int value) { return static_cast<uint32_t>(value) & 0xFFFFu; }

} // namespace

int BlockWords(int type) { return type == 1 ? k_nLineBlockWords : k_nArcBlockWords; }

int LastBlockWord(const structPOSGuideData& config)
{
    long long last = static_cast<long long>(config.nStartD) + 1;
    for (const auto& [key, step] : config.mapSteps)
        if (step && !isEmpty(*step)) last += BlockWords(step->nType);
    return static_cast<int>(std::min<long long>(last, INT_MAX));
}

int CompletionFlag(int xPulsePort)
{
    switch (xPulsePort) {
    case 0: return 82;
    case 4: return 274;
    case 5: return 275;
    case 6: return 276;
    case 7: return 277;
    default: return 0;
    }
}

std::vector<std::string> ProgramLines(const structPOSGuideData& config)
{
    std::vector<std::string> lines{g_fPOSString(2)};
    int block = config.nStartD + 2;
    int emitted = 0;
    const unsigned code = static_cast<uint16_t>(config.nActionMode) * 10u + static_cast<uint16_t>(config.nPulseMode);
    // Every stored segment in the order of its number: a gap in the numbers loses nothing.
    for (const auto& [key, step] : config.mapSteps) {
        if (!step || isEmpty(*step)) continue;
        const structPOSStepData& s = *step;
        lines.push_back(g_fPOSFormat(10021, key) + g_fPOSString(typeNameId(s.nType)));
        lines.push_back("LD SM0");
        // Block words in order, each with the comment of its place.
        struct structWord {
            unsigned value;
            int comment;
        };
        std::vector<structWord> words = {
            {static_cast<unsigned>(s.nType == 1 ? 0 : s.nCenterMode) & 0xFFFFu, 0},
            {code & 0xFFFFu, 4},
            {high(s.nStartSpeed), 5}, {low(s.nStartSpeed), 0},
            {high(s.nMaxSpeed), 6}, {low(s.nMaxSpeed), 0},
            {high(s.nAccTime), 7}, {low(s.nAccTime), 0},
            {high(s.nEndX), 8}, {low(s.nEndX), 0},
            {high(s.nEndY), 9}, {low(s.nEndY), 0},
        };
        if (s.nType != 1) {
            words.push_back({high(s.nCenterX), 10});
            words.push_back({low(s.nCenterX), 0});
            words.push_back({high(s.nCenterY), 11});
            words.push_back({low(s.nCenterY), 0});
        }
        for (size_t i = 0; i < words.size(); ++i) {
            std::string line = g_fPOSFormat(3, static_cast<int>(words[i].value), block + static_cast<int>(i));
            if (words[i].comment) line += g_fPOSString(words[i].comment);
            lines.push_back(std::move(line));
        }
        lines.push_back(g_fGuideFormat("LD= D%d %d", config.nStartD, emitted));
        const char* form = s.nType == 1   ? "LIN                 D%d Y%d Y%d Y%d Y%d"
                           : s.nType == 2 ? "CW                 D%d Y%d Y%d Y%d Y%d"
                                          : "CCW               D%d Y%d Y%d Y%d Y%d";
        const int comment = s.nType == 1 ? 15 : s.nType == 2 ? 16 : 17;
        lines.push_back(g_fGuideFormat(form, block, config.nXPulsePort, config.nXDirPort, config.nYPulsePort,
                                       config.nYDirPort) +
                        g_fPOSString(comment));
        lines.push_back(g_fGuideFormat("AND SM%d", CompletionFlag(config.nXPulsePort)));
        lines.push_back("ED");
        lines.push_back(g_fGuideFormat("INC D%d", config.nStartD));
        block += BlockWords(s.nType);
        ++emitted;
    }
    return lines;
}

int Generate(structGuideResult* result, const structPOSGuideData* config)
{
    if (!result || !config) return 0;
    auto program = std::make_unique<structChildProgramData>();
    for (std::string& text : ProgramLines(*config)) {
        auto line = std::make_unique<structBaseData>();
        line->Text = std::move(text);
        program->lstLines.push_back(std::move(line));
    }
    result->mapChildPrograms[config->SubName] = std::move(program);
    return 1;
}

} // namespace pos
