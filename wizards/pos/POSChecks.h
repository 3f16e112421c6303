#pragma once
// The positioning wizard's checks that more than one page makes: the D and M
// capacity of a set of segments, the subprogram name, the start D element.
// Each answers the message that refuses, or an empty text when it passes.

#include "wizards/guide/GuideRecords.h"

#include <string>
#include <vector>

namespace pos {

// The D words the counter, the spare word and the blocks of these segment
// types take, and whether they fit from nStartD below nDLast and the M
// elements from nMElement below nMLast.
std::string CheckCapacity(const structPOSGuideData& config, const std::vector<int>& types);
// The segments of the map up to (and with) segment number `upTo`.
std::string CheckCapacityUpTo(const structPOSGuideData& config, int upTo);

// The subprogram the configuration makes against the model's program
// capacity, its steps counted by the IDE's compiler (the context's counter):
// the project's whole program with it, or the subprogram alone when the
// project's other programs do not compile. Passes when the IDE counts nothing.
std::string CheckProgramSteps(const structPOSGuideData& config, const structGuideContext& context);

// A segment's speeds against what the interpolation instructions run: the
// initial speed 0 up to the pulse outputs' highest frequency, the maximum
// speed 1 up to it. `label` names the field in the refusal.
std::string CheckInitialSpeed(int speed, const std::string& label);
std::string CheckMaximumSpeed(int speed, const std::string& label);

// The name of the subprogram to make, against the project's captions.
std::string CheckSubprogramName(const std::string& name, const std::vector<std::string>& captions);

// The start D element against the model's D range.
std::string CheckStartD(int startD, const structPOSGuideData& config);

// The X pulse output port of a list entry (Y0, Y4 … Y7) and back.
int XPulsePortOfEntry(int entry);
int EntryOfXPulsePort(int port);

} // namespace pos
