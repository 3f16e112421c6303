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

structHelpMistake g_fMistake(std::string code, std::vector<std::string> lines)
{
    return g_fUnitsMistake(std::move(code), g_fMainExample(std::move(lines)));
}

structHelpMistake g_fUnitsMistake(std::string code, std::vector<structExampleUnit> units)
{
    structHelpMistake mistake;
    mistake.strCode = std::move(code);
    mistake.program.vecUnits = std::move(units);
    return mistake;
}

structInstructionText g_fWithMistakes(structInstructionText text, std::vector<structHelpMistake> mistakes)
{
    text.vecMistakes = std::move(mistakes);
    return text;
}

structExampleUnit g_fUnit(int kind, std::string caption, int number, std::vector<std::string> lines)
{
    structExampleUnit unit;
    unit.nKind = kind;
    unit.strCaption = std::move(caption);
    unit.nNumber = number;
    unit.vecLines = std::move(lines);
    return unit;
}

std::vector<std::string> g_fRepeatedLines(int count, std::vector<std::string> lines)
{
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        for (std::string line : lines) {
            const size_t at = line.find("%d");
            if (at != std::string::npos) line.replace(at, 2, std::to_string(i));
            out.push_back(std::move(line));
        }
    return out;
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
