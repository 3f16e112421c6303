#pragma once
// The written part of the instruction pages: what each instruction does (as
// the simulated PLC carries it out), the flags it sets, the run errors it can
// raise and a short example, by the definition's instruction name ("MOV",
// "LD0"). What a page says about operands, classes, ranges, steps and models
// is not written here: the build takes it from the definitions and the
// compiler, so a change of a definition changes the page.
//
// The texts are split over a few files by instruction family; each adds its
// entries to the one table.

#include "help/HelpModel.h"

#include <map>
#include <string>
#include <vector>

struct structInstructionText {
    std::string strWhat;                      // paragraphs, one per line; may hold <b>, <i>, <br> and links
    std::string strFlags;                     // the flags it writes; "" for none
    std::vector<int> vecErrors;               // run-error codes it can raise (RunErrors.h)
    std::vector<structExampleUnit> vecExample;
    std::string strExampleNote;               // what the example does
    bool bCompiled = true;                    // false: the example shows how the instruction arises, it is not written
    // For every message code the texts link to (<a href="E0026.html">), the
    // mistake that gives it: the build compiles each on every model that has
    // the instruction.
    std::vector<structHelpMistake> vecMistakes;
};

using InstructionTextTable = std::map<std::string, structInstructionText>;

// Every written text, by definition name.
const InstructionTextTable& g_fInstructionTexts();

// A main program of the lines.
std::vector<structExampleUnit> g_fMainExample(std::vector<std::string> lines);
// A text whose example is a main program of the lines.
structInstructionText g_fText(std::string what, std::string flags, std::vector<int> errors,
                              std::vector<std::string> lines, std::string note);
// A mistake: a main program of the lines, or the units, reports the code.
structHelpMistake g_fMistake(std::string code, std::vector<std::string> lines);
structHelpMistake g_fUnitsMistake(std::string code, std::vector<structExampleUnit> units);
// The text with the mistakes of the codes it names.
structInstructionText g_fWithMistakes(structInstructionText text, std::vector<structHelpMistake> mistakes);
// A unit of an example or a mistake.
structExampleUnit g_fUnit(int kind, std::string caption, int number, std::vector<std::string> lines);
// The lines repeated count times, "%d" in them replaced by 1, 2 … count (a
// program over a count limit).
std::vector<std::string> g_fRepeatedLines(int count, std::vector<std::string> lines);

// The families, one file each.
void g_fAddBitLogicTexts(InstructionTextTable& table);
void g_fAddProgramControlTexts(InstructionTextTable& table);
void g_fAddCompareTexts(InstructionTextTable& table);
void g_fAddDataTexts(InstructionTextTable& table);
void g_fAddConversionTexts(InstructionTextTable& table);
void g_fAddDeviceTexts(InstructionTextTable& table);
