#pragma once
// The positioning wizard's IL generator: one subprogram that writes every
// segment's parameter block into consecutive D registers and then runs the
// segments one after another, D<nStartD> counting the segment under way.
// The forms of its lines are fixed: the IDE reads a generated subprogram back
// into the configuration when the wizard is reopened on it.

#include "wizards/guide/GuideRecords.h"

#include <string>
#include <vector>

namespace pos {

// Words of a segment's parameter block.
constexpr int k_nLineBlockWords = 12;
constexpr int k_nArcBlockWords = 16;
int BlockWords(int type);

// The last D word the subprogram writes: its words run from nStartD (the
// segment counter and a spare word, then the segments' blocks) to this one.
int LastBlockWord(const structPOSGuideData& config);

// The completion flag (SM number) of an X pulse output: Y0 82, Y4..Y7 274..277, else 0.
int CompletionFlag(int xPulsePort);

// The subprogram's lines, the header comment first.
std::vector<std::string> ProgramLines(const structPOSGuideData& config);
// Puts the subprogram into the result under the configuration's name (replacing
// one of that name); 0, nothing added, without a result or configuration.
int Generate(structGuideResult* result, const structPOSGuideData* config);

} // namespace pos
