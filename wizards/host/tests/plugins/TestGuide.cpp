// A small wizard plug-in for the host's tests. Its name and mask come from
// the build (TEST_GUIDE_NAME, TEST_GUIDE_MASK); what a run hands back is set
// by the environment variable TARVIK_TEST_GUIDE_MODE:
//   "two" (default) two subroutines and one interrupt program, "cancel" 0,
//   "null-line" a subroutine with a missing line, "escape" a subroutine named
//   "../Escape", "dwords" a subroutine "Words" (and, modifying, the rewritten
//   one) whose comment lists the D words the context names as in use. Every load appends the name to the file named by
//   TARVIK_TEST_GUIDE_LOG, so a test sees which libraries were loaded.

#include "wizards/guide/GuideRecords.h"
#include "wizards/guide/GuideVersion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define STR2(x) #x
#define STR(x) STR2(x)

TARVIK_VERSION_RECORD("040904B0\\CompanyName=Halvex\0"
                      "040904B0\\Comments=Instruction Guide\0"
                      "040904B0\\InternalName=" STR(TEST_GUIDE_NAME) "\0"
                      TARVIK_INTERFACE_VERSION_ENTRY);

namespace {

__attribute__((constructor)) void noteLoad()
{
    if (const char* log = std::getenv("TARVIK_TEST_GUIDE_LOG"))
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", STR(TEST_GUIDE_NAME));
            std::fclose(f);
        }
}

std::string mode()
{
    const char* m = std::getenv("TARVIK_TEST_GUIDE_MODE");
    return m ? m : "two";
}

// The D words the context names as in use, "//dwords Program:first-last …".
std::string dwordsLine(const structGuideContext& context)
{
    std::string line = "//dwords";
    for (const structDWordUse& use : context.DWordsInUse)
        line += " " + use.Program + ":" + std::to_string(use.nFirst) + "-" + std::to_string(use.nLast);
    return line;
}

template <class T> std::unique_ptr<T> program(std::initializer_list<const char*> lines)
{
    auto p = std::make_unique<T>();
    for (const char* text : lines) {
        auto line = std::make_unique<structBaseData>();
        line->Text = text;
        p->lstLines.push_back(std::move(line));
    }
    return p;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int GetGuideID() { return TEST_GUIDE_MASK; }

extern "C" __attribute__((visibility("default"))) int Instruction(structGuideContext* context, int,
                                                                  structGuideResult* result)
{
    std::string m = mode();
    if (!context || !result || m == "cancel") return 0;
    result->lstBase1.push_back(std::make_unique<structBaseData>());
    if (m == "null-line") {
        auto p = program<structChildProgramData>({"LD SM0"});
        p->lstLines.push_back(nullptr);
        result->mapChildPrograms["Broken"] = std::move(p);
        return 1;
    }
    if (m == "escape") {
        result->mapChildPrograms["../Escape"] = program<structChildProgramData>({"LD SM0", "OUT Y0"});
        return 1;
    }
    if (m == "dwords") {
        const std::string line = dwordsLine(*context);
        result->mapChildPrograms["Words"] = program<structChildProgramData>({"LD SM0", line.c_str()});
        return 1;
    }
    // The context as the wizard saw it, for the test to check.
    std::string seen = "//" + context->PLCModel + " D" + std::to_string(context->nDFirst) + "-"
        + std::to_string(context->nDLast) + " M" + std::to_string(context->nMFirst) + "-"
        + std::to_string(context->nMLast) + " captions " + std::to_string(context->Captions.size())
        + " window " + std::to_string(reinterpret_cast<std::uintptr_t>(context->pParentWindow));
    auto first = program<structChildProgramData>({"LD SM0", "MOV 0 D102"});
    first->lstLines.insert(first->lstLines.begin(), std::make_unique<structBaseData>());
    first->lstLines.front()->Text = seen;
    result->mapChildPrograms["GuideA"] = std::move(first);
    result->mapChildPrograms["GuideB"] = program<structChildProgramData>({"LD X0", "OUT Y1"});
    result->mapIntermitPrograms["GuideInt"] = program<structIntermitData>({"LD SM0", "INC D0"});
    return 1;
}

// The positioning wizard's modify entry: regenerates the program from the record it was given.
extern "C" __attribute__((visibility("default"))) int ModifyPOS(structGuideContext* context,
                                                                structPOSGuideData* data, structGuideResult* result)
{
    if (!context || !data || !result || mode() == "cancel") return 0;
    // The wizard may replace the IDE's step records; the IDE frees what is left.
    data->mapSteps[99] = std::make_unique<structPOSStepData>();
    std::string start = "MOV 0 D" + std::to_string(data->nStartD + 2);
    std::string steps = "//steps " + std::to_string(data->mapSteps.size() - 1);
    if (mode() == "dwords") steps = dwordsLine(*context);
    auto p = std::make_unique<structChildProgramData>();
    for (const std::string& text : {std::string("LD SM0"), start, steps}) {
        auto line = std::make_unique<structBaseData>();
        line->Text = text;
        p->lstLines.push_back(std::move(line));
    }
    result->mapChildPrograms[data->SubName] = std::move(p);
    return 1;
}
