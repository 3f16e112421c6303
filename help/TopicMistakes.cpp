// The mistakes of the message codes the topics' pages name (TopicTexts.h):
// the data block's, the build's, the simulator's and the SFC symbols'.
#include "help/TopicTexts.h"

#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

#include <map>

namespace {

using Cell = std::pair<int, int>;

// A main program drawn as a chart; every transition named gets the condition given.
structHelpMistake chart(const char* code, std::vector<std::string> rows, std::map<Cell, std::vector<std::string>> inner)
{
    structExampleUnit unit = g_fUnit(0, "MAIN", 0, std::move(rows));
    unit.eLanguage = EnumExampleLanguage::Chart;
    unit.mapInnerLadders = std::move(inner);
    return g_fUnitsMistake(code, {unit});
}

// The condition of a transition: one contact before the transition coil.
std::vector<std::string> when(const char* contact) { return {std::string("[") + contact + "] (TRANS)"}; }

structHelpMistake dataBlock(const char* code, std::vector<std::string> lines)
{
    structHelpMistake mistake;
    mistake.strCode = code;
    mistake.program.vecDataBlock = std::move(lines);
    return mistake;
}

// A data block of more values than any model's block holds: D0 to D4499.
std::vector<std::string> manyValues()
{
    std::vector<std::string> lines;
    for (int row = 0; row < 45; ++row) {
        std::string line = "D" + std::to_string(row * 100);
        for (int i = 0; i < 100; ++i) line += " 1";
        lines.push_back(line);
    }
    return lines;
}

std::map<std::string, std::vector<structHelpMistake>> build()
{
    std::map<std::string, std::vector<structHelpMistake>> m;
    m["editor-datablock.html"] = {dataBlock(msgcode::DataBlockAddressRepeated, {"D0 1", "D0 2"}),
                                  dataBlock(msgcode::DataBlockTooManyElements, manyValues())};
    // A program of more steps than the PLC holds: the image build refuses it.
    structHelpMistake tooLarge = g_fMistake(msgcode::ProgramTooLarge, g_fRepeatedLines(8300, {"LD X0", "OUT Y0"}));
    tooLarge.program.bBuildImage = true;
    m["compile.html"] = {tooLarge};
    structHelpMistake simulated = g_fMistake(msgcode::NotSimulated, {"LD X0", "MODLINK 1 D100 M0"});
    simulated.program.bForSimulatedPLC = true;
    m["simulator.html"] = {simulated};

    m["initial-step-symbol"] = {chart(msgcode::OneInitialStep, {"=S0 =S1", "T T", "+ +", "S20", "T", ">S0"},
                                      {{{1, 0}, when("X0")}, {{1, 1}, when("X1")}, {{4, 0}, when("X2")}})};
    m["common-step-symbol"] = {chart(msgcode::StepRepeated, {"=S0", "T", "S20", "T", "S20", "T", ">S0"},
                                     {{{1, 0}, when("X0")}, {{3, 0}, when("X1")}, {{5, 0}, when("X2")}})};
    m["ladder-chart-block"] = {
        chart(msgcode::LadderBlockLinked, {"=S0", "T", "S20", "{A}", "T", ">S0"},
              {{{1, 0}, when("X0")}, {{4, 0}, when("X1")}}),
        chart(msgcode::LadderBlockNameRepeated, {"{A} {A}", "=S0", "T", "S20", "T", ">S0"},
              {{{2, 0}, when("X0")}, {{4, 0}, when("X1")}}),
    };
    m["transfer-symbol"] = {
        chart(msgcode::TransitionEmpty, {"=S0", "T", "S20", "T", ">S0"}, {{{1, 0}, {}}, {{3, 0}, when("X1")}}),
        chart(msgcode::TransitionTooComplex, {"=S0", "T", "S20", "T", ">S0"},
              {{{1, 0}, {"[X0]| (TRANS)", ".     (TRANS)"}}, {{3, 0}, when("X1")}}),
        chart(msgcode::TransitionNeedsStep, {"=S0", "T", "T", "S20", "T", ">S0"},
              {{{1, 0}, when("X0")}, {{2, 0}, when("X1")}, {{4, 0}, when("X2")}}),
    };
    m["jump-symbol"] = {
        chart(msgcode::JumpNeedsTransition, {">S0", "=S0", "T", "S20", "T", ">S0"},
              {{{2, 0}, when("X0")}, {{4, 0}, when("X1")}}),
        chart(msgcode::StepLinksToJump, {"=S0", "T", "S20", ">S0"}, {{{1, 0}, when("X0")}}),
    };
    m["reset-symbol"] = {
        chart(msgcode::ResetWithoutTransition, {"R>S0", "=S0", "T", "S20", "T", ">S0"},
              {{{2, 0}, when("X0")}, {{4, 0}, when("X1")}}),
        chart(msgcode::ResetAfterNonTransition, {"=S0", "T", "S20", "R>S0"}, {{{1, 0}, when("X0")}}),
    };
    return m;
}

} // namespace

const std::vector<structHelpMistake>& g_fTopicMistakes(const std::string& topic)
{
    static const std::map<std::string, std::vector<structHelpMistake>> mistakes = build();
    static const std::vector<structHelpMistake> none;
    auto it = mistakes.find(topic);
    return it == mistakes.end() ? none : it->second;
}
