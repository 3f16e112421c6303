#pragma once
// What a program holds, for the tests that compare a program across its
// languages: the texts of a ladder's elements, of an SFC chart's inner
// ladders (each sorted), and the lines of an instruction list (the empty
// ones left out, the words one blank apart).

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> g_fProgramTexts(const CLDData& ladder)
{
    std::vector<std::string> out;
    for (const auto& [key, e] : ladder.GetElemMap())
        if (!e->GetText().empty()) out.push_back(e->GetText());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<std::string> g_fProgramTexts(CSFCData& chart)
{
    std::vector<std::string> out;
    for (const auto& [key, e] : chart.GetSFCMap()->Elements())
        if (e->GetLDData())
            for (const std::string& text : g_fProgramTexts(*e->GetLDData())) out.push_back(text);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<std::string> g_fProgramLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) out.push_back(joined);
    }
    return out;
}

inline std::vector<std::string> g_fProgramTexts(const CILData& il) { return g_fProgramLines(il.GetText()); }

// The program file at path read as Data; {"(not read)"} when it does not open.
template <class Data> std::vector<std::string> g_fProgramTextsOnDisk(const std::string& path)
{
    Data data;
    if (!data.OpenFile(path)) return {"(not read)"};
    return g_fProgramTexts(data);
}
