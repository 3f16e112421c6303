// A positioning subroutine read back into the wizard's record, as the
// wizard is reopened on a program of the project: the input is the
// program's text, one IL line a line. Whatever the lines, the record's
// segments are numbered 1, 2, ... in the order of their step lines.
#include "FuzzInput.h"

#include "wizards/host/ReadIL.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    std::istringstream text(g_fFuzzBytes(data, size));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    CReadIL reader;
    reader.SetCaption("POS_1");
    reader.ParseSteps(lines);
    const structPOSGuideData* record = reader.GetGuideData();
    g_fFuzzCheck(record != nullptr && record->SubName == "POS_1", "a record is made under the caption");
    int expected = 1;
    for (const auto& [number, step] : record->mapSteps) {
        g_fFuzzCheck(number == expected++ && step, "segments are numbered in order");
        g_fFuzzCheck(step->nType >= 1 && step->nType <= 3, "a segment is a line or an arc");
    }
    return 0;
}
