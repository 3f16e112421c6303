#include "help/InstructionTexts.h"

std::vector<structExampleUnit> g_fMainExample(std::vector<std::string> lines)
{
    structExampleUnit unit;
    unit.nKind = 0;
    unit.strCaption = "MAIN";
    unit.vecLines = std::move(lines);
    return {unit};
}

structInstructionText g_fText(std::string what, std::string flags, std::vector<int> errors,
                              std::vector<std::string> lines, std::string note)
{
    structInstructionText text;
    text.strWhat = std::move(what);
    text.strFlags = std::move(flags);
    text.vecErrors = std::move(errors);
    text.vecExample = g_fMainExample(std::move(lines));
    text.strExampleNote = std::move(note);
    return text;
}

const InstructionTextTable& g_fInstructionTexts()
{
    static const InstructionTextTable table = [] {
        InstructionTextTable texts;
        g_fAddBitLogicTexts(texts);
        g_fAddProgramControlTexts(texts);
        g_fAddCompareTexts(texts);
        g_fAddDataTexts(texts);
        g_fAddConversionTexts(texts);
        g_fAddDeviceTexts(texts);
        return texts;
    }();
    return table;
}
