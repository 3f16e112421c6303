#pragma once
// Which of the D words a wizard is about to write the project's programs
// already use (the context's DWordsInUse): both wizards say so before they
// generate, so a parameter block never lands on another wizard's block or on
// the program's own data unseen. Header only, for both plug-ins.

#include "wizards/guide/GuideRecords.h"

#include <algorithm>
#include <string>
#include <vector>

// One line per run of D words in first..last that a program uses:
// "<program>: D<a>～D<b>" ("<program>: D<a>" for a single word); none when
// the words are free.
inline std::vector<std::string> g_fDWordsTaken(const structGuideContext& context, int first, int last)
{
    std::vector<std::string> lines;
    for (const structDWordUse& use : context.DWordsInUse) {
        const int from = std::max(first, use.nFirst), to = std::min(last, use.nLast);
        if (from > to) continue;
        std::string line = use.Program + ": D" + std::to_string(from);
        if (to > from) line += "\xEF\xBD\x9E" "D" + std::to_string(to);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lines joined, one per line, at most `shown` of them and "…" for the rest.
inline std::string g_fDWordsTakenText(const std::vector<std::string>& lines, size_t shown = 8)
{
    std::string text;
    for (size_t i = 0; i < lines.size() && i < shown; ++i) text += (i ? "\n" : "") + lines[i];
    if (lines.size() > shown) text += "\n\xE2\x80\xA6";
    return text;
}
