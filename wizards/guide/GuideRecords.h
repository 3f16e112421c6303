#pragma once
// The contract between the IDE and an instruction-wizard plug-in: the records
// that cross the library boundary and the three exported C functions.
//
// Ownership: the IDE allocates the context (on its stack, for one call) and
// the result record (one per call) and destroys both after the call, with
// everything in them. A wizard only adds to the result's containers; the line
// records and program records it creates are held by std::unique_ptr, so the
// IDE frees them with the containers. Both sides are built by the same
// compiler against the same shared C and C++ run-time, which is what lets
// these standard containers cross the boundary; the interface version in the
// version record (GuideVersion.h) names this layout.
//
// In ModifyPOS the positioning record and its steps belong to the IDE; the
// wizard may replace, delete or add steps in its map while it runs, and the
// IDE destroys whatever is in the map afterwards.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The layout of the records below; a host refuses a wizard built for another.
// 3: the context names the D words the project's programs use.
// 4: the context ends with the model's program capacity and a step counter.
#define TARVIK_GUIDE_INTERFACE_VERSION 4
constexpr int k_nGuideInterfaceVersion = TARVIK_GUIDE_INTERFACE_VERSION;
// The oldest layout a host still runs: later layouts only add to the end of
// the context, which a wizard of an older one never reads.
constexpr int k_nGuideOldestInterfaceVersion = 3;

// Kind masks a wizard returns from GetGuideID.
constexpr int k_nGuideMaskPTO = 2;
constexpr int k_nGuideMaskPOS = 4;

// A run of consecutive D words that one of the project's programs names.
struct structDWordUse {
    std::string Program; // the program's caption
    int nFirst = 0;
    int nLast = 0;
};

// The steps of a wizard's subroutine as the IDE's compiler counts them.
struct structGuideSteps {
    int nSubroutine = -1; // the subroutine alone (with the program's end mark); -1: it does not compile
    int nProgram = -1;    // the project's whole program with it; -1: the other programs do not compile
};

// Counts the steps of a subroutine of these lines (the host's counter, from the
// context); false when the host cannot count.
using PFN_CountGuideSteps = bool (*)(void* counter, const std::vector<std::string>* lines, structGuideSteps* steps);

// What the IDE tells a wizard (read-only for it).
struct structGuideContext {
    std::vector<std::string> Captions; // captions of the project's files, in project order
    int nDFirst = 0;                   // D element numbers of the model
    int nDLast = 0;
    int nMFirst = 0;                   // M element numbers of the model
    int nMLast = 0;
    std::string PLCModel;              // the project's PLC model name
    // The IDE's main window (a QWidget): the wizard's dialogs belong to it, so
    // they stay in front of it whatever window was active when the command
    // ran. Null without a window.
    void* pParentWindow = nullptr;
    // The D words the project's programs name (a wizard's subprograms among
    // them), by program and in runs; the program a wizard rewrites is left out.
    std::vector<structDWordUse> DWordsInUse;
    // The steps the model's program holds, the limit of the build (0: not
    // known), and the counter of the steps a subroutine takes in the project:
    // a wizard calls pfnCountSteps(pStepCounter, …) during the call only.
    int nProgramSteps = 0;
    PFN_CountGuideSteps pfnCountSteps = nullptr;
    void* pStepCounter = nullptr;
};

// One generated program line.
struct structBaseData {
    int nReserved1 = 0;
    int nReserved2 = 0;
    std::string Text; // the line as it goes into the IL program, no line terminator
};

using GuideLineList = std::vector<std::unique_ptr<structBaseData>>;

struct structChildProgramData {
    GuideLineList lstLines; // program order
};

struct structIntermitData {
    GuideLineList lstLines;
};

// What a wizard hands back: programs keyed by their names.
struct structGuideResult {
    GuideLineList lstBase1; // accepted and freed by the IDE, not otherwise used
    GuideLineList lstBase2;
    GuideLineList lstBase3;
    std::map<std::string, std::unique_ptr<structChildProgramData>> mapChildPrograms;
    std::map<std::string, std::unique_ptr<structIntermitData>> mapIntermitPrograms;
};

// One segment of a positioning job.
struct structPOSStepData {
    int nSegment = 0;
    int nType = 0;       // 1 LIN, 2 CW, 3 CCW
    int nCenterMode = 0;
    int nStartSpeed = 0;
    int nMaxSpeed = 0;
    int nAccTime = 0;
    int nStartX = 0;
    int nStartY = 0;
    int nEndX = 0;
    int nEndY = 0;
    int nCenterX = 0;
    int nCenterY = 0;
};

// The configuration of one positioning subprogram.
struct structPOSGuideData {
    int nStartD = 0;
    int nDFirst = 0;
    int nDLast = 0;
    int nMElement = 0;
    int nMFirst = 0;
    int nMLast = 0;
    std::string SubName;
    int16_t nActionMode = 0;
    int16_t nPulseMode = 1;
    int nXPulsePort = 0;
    int nXDirPort = 1;
    int nYPulsePort = 2;
    int nYDirPort = 3;
    std::map<int, std::unique_ptr<structPOSStepData>> mapSteps; // segment number (1-based)
};

// The exports, found by name.
extern "C" {
using PFN_GetGuideID = int (*)();
using PFN_Instruction = int (*)(structGuideContext*, int, structGuideResult*);
using PFN_ModifyPOS = int (*)(structGuideContext*, structPOSGuideData*, structGuideResult*);
}
