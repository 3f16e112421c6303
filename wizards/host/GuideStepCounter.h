#pragma once
// CGuideStepCounter: the steps a wizard's subroutine takes in the open
// project, counted by the compiler the way the build counts them against the
// model's program capacity (the build refuses a program over it): the
// subroutine by itself, and the project's whole program with the subroutine
// in it, in place of the program a wizard rewrites. The units are compiled on
// the caller's thread from a scratch folder; their messages stay out of the
// output pane.
//
// A host hands the counter to a wizard through its context (pfnCountSteps and
// pStepCounter); it lives on the host's stack for the wizard's call.

#include "wizards/guide/GuideRecords.h"

#include <string>
#include <vector>

class IEditorHost;

class CGuideStepCounter {
public:
    // `except`: the file name of the program the wizard rewrites ("" for none).
    CGuideStepCounter(IEditorHost& host, std::string except);

    // Points the context's counter at this one.
    void Attach(structGuideContext& context);
    // False when there is no project or model to compile for.
    bool Count(const std::vector<std::string>& lines, structGuideSteps& steps);
    // The context's pfnCountSteps.
    static bool CountSteps(void* counter, const std::vector<std::string>* lines, structGuideSteps* steps);

private:
    IEditorHost& m_host;
    std::string m_strExcept;
};
