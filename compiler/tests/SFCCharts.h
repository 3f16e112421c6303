#pragma once
// SFC charts in the grid notation (model/LDGridNotation.h) for the chart
// checks' tests and benchmarks.

#include "model/ErrorCenter.h"

#include <string>
#include <vector>

// "E1085@3,0": code and SFC cell of every message of the compile and
// conversion pages, in order.
inline std::vector<std::string> g_fMessagesAtSFCCells()
{
    std::vector<std::string> out;
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        out.push_back(m.strCode + "@" + std::to_string(m.nSFCRow) + "," + std::to_string(m.nSFCCol));
    return out;
}

// An initial step S0, a transition, the step S20, then n selection diamonds
// one below the other (each a divergence into two transitions, two steps,
// two transitions and a merge into one step), and a jump back to S0. Every
// diamond doubles the paths through the chart.
inline std::string g_fSelectionDiamonds(int n)
{
    std::string grid = "=S0\nT\nS20\n";
    int step = 21;
    for (int i = 0; i < n; ++i) {
        grid += "+ +\nT T\n";
        grid += "S" + std::to_string(step) + " S" + std::to_string(step + 1) + "\n";
        grid += "T T\n+ +\n";
        grid += "S" + std::to_string(step + 2) + "\n";
        step += 3;
    }
    return grid + "T\n>S0\n";
}

// A transition that joins the given number of parallel branches, each a step.
inline std::string g_fParallelMerge(int branches)
{
    std::string run, steps;
    for (int i = 0; i < branches; ++i) {
        run += (i ? " " : "") + std::string("+=");
        steps += (i ? " S" : "S") + std::to_string(20 + i);
    }
    return "=S0\nT\n" + run + "\n" + steps + "\n" + run + "\nT\n>S0\n";
}
