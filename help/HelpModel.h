#pragma once
// CHelpModel: what the help pages say about one PLC model, read from its
// definitions: every instruction with its operands, the operand classes, the
// instruction tree's groups and descriptions, and the element areas of the
// hardware. It also compiles the pages' examples with the real compiler on
// this model, so that an example that the model would refuse never reaches a
// page and the steps a page gives are the steps the compiler writes.
//
// Texts come in the calling thread's language (the help is written with the
// Chinese definitions).

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDCenter;
class IHWLexer;
class IInstLexer;

// One operand of an instruction as the definition gives it.
struct structHelpOperand {
    std::string strDesc;      // oper_desc
    unsigned nDataType = 0;   // data_type: bits of BOOL, WORD, INT, DWORD, DINT, REAL
    int nIoType = 0;          // 0 read, 1 written, 2 read and written, 3 set value
    unsigned nInputType = 0;  // input_type: the class bits the operand takes
    unsigned nInputTypeZ = 0; // input_type_Z: the classes it takes with an index register
    bool bHasRange = false;   // nValueMin/nValueMax given (the n of a bit group)
    long long nMin = 0;
    long long nMax = 0;
};

struct structHelpInstruction {
    std::string strName;        // the definition's name ("LD0")
    std::string strMnemonic;    // as it is written ("LD=")
    std::string strDescription; // the instruction tree's description ("字传送"); "" when none
    unsigned nInsType = 0;
    unsigned nElemType = 0;
    unsigned nScope = 0;        // where it may stand; 0xFFFF: the compiler writes it
    unsigned nCode = 0;
    std::vector<structHelpOperand> vecOperands;
};

// One row of the operand-class table.
struct structHelpClass {
    std::string strName;    // "D", "KNX", "CV", "DZ"
    std::string strLetters; // the element letters ("C" for "CV"); the name when none is given
    unsigned nType = 0;     // the class bit operands name it by
    unsigned nDataType = 0;
    unsigned nCast = 0;     // 1 constant, 2 bit group, 3 element, 5 indexed, 6 indexed bit group; 0 none
};

// One group of the instruction tree.
struct structHelpGroup {
    std::string strCaption;
    std::vector<std::string> vecMembers; // definition names, in tree order
};

// An element area of the hardware.
struct structHelpArea {
    unsigned nStart = 0;
    unsigned nEnd = 0;
    unsigned nRadix = 10; // 8 for X and Y: the limits are written in octal digits
};

// The language a unit of an example is written in.
enum class EnumExampleLanguage {
    IL,     // vecLines are instruction-list lines
    Ladder, // vecLines are the rows of a ladder in the grid notation (model/LDGridNotation.h)
    Chart,  // vecLines are the rows of an SFC chart in the grid notation
};

// A local variable of a unit, as its variable pane holds it.
struct structExampleVariable {
    std::string strName;
    int nIOType = 0;   // EnumLVTIOType: TEMP, IN, OUT, IN_OUT
    int nDataType = 0; // 1 BOOL, 2 WORD, 4 INT, 8 DWORD, 16 DINT, 32 REAL
};

// One program unit of an example.
struct structExampleUnit {
    int nKind = 0;            // 0 main program, 1 subroutine, 2 interrupt program
    std::string strCaption;   // "MAIN", "SBR_1"
    int nNumber = 0;          // subroutine number, interrupt event; -1 for an interrupt program without one
    std::vector<std::string> vecLines;
    EnumExampleLanguage eLanguage = EnumExampleLanguage::IL;
    std::vector<structExampleVariable> vecVariables; // in the pane's order
    // A chart's inner ladders: the element's cell (row, column) and the ladder's rows.
    std::map<std::pair<int, int>, std::vector<std::string>> mapInnerLadders;
};

// A program the help compiles: the units of a project, its data block
// (lines; none when empty), whether it is built for the simulated PLC, and
// whether the whole download image is built (the checks of the PLC's
// capacities) rather than the programs compiled.
struct structHelpProgram {
    std::vector<structExampleUnit> vecUnits;
    std::vector<std::string> vecDataBlock;
    bool bForSimulatedPLC = false;
    bool bBuildImage = false;
};

// A mistake a page names a message code for: compiling the program reports
// that code.
struct structHelpMistake {
    std::string strCode;
    structHelpProgram program;
    bool bNotOnQXNW = false; // the compile does not make this check on the QXNW series
};

class CHelpModel {
public:
    CHelpModel();
    ~CHelpModel();
    CHelpModel(const CHelpModel&) = delete;
    CHelpModel& operator=(const CHelpModel&) = delete;

    // The model of a model library (its name as the library gives it).
    bool LoadLibrary(const std::string& libraryPath, std::string& error);
    // The model of two definition files, under the given name.
    bool LoadFiles(const std::string& name, const std::string& hardwarePath, const std::string& instructionPath,
                   std::string& error);

    const std::string& Name() const { return m_strName; }
    // A model of the QXNW series (its definition's SerialQXNW).
    bool IsQXNW() const;
    const std::vector<structHelpInstruction>& Instructions() const { return m_vecInstructions; }
    const structHelpInstruction* FindInstruction(const std::string& name) const;
    const std::vector<structHelpClass>& Classes() const { return m_vecClasses; }
    const std::vector<structHelpGroup>& Groups() const { return m_vecGroups; }
    // The SFC symbols of the tree's SFC page and its caption.
    const std::vector<std::string>& SfcSymbols() const { return m_vecSfcSymbols; }
    const std::string& SfcCaption() const { return m_strSfcCaption; }
    // The area of element letters ("X", "D"); false when the model has none.
    bool Area(const std::string& letters, structHelpArea& area) const;

    // Compiles the example's units on this model (main program first, then
    // the others in their order) and links them. True when no message was
    // reported; messages gets the codes and texts otherwise. steps receives
    // the steps of the first command of the named instruction (0 when the
    // example has none).
    bool CompileExample(const std::vector<structExampleUnit>& units, const std::string& instruction, int& steps,
                        std::string& messages);
    // Compiles a program as the IDE's compile does: its units written as a
    // project's files, each read, checked and compiled by the compile job,
    // then linked, and its data block compiled. True when no message was
    // reported; codes gets the code of every message in order, messages
    // their codes, arguments and texts.
    bool Compile(const structHelpProgram& program, std::vector<std::string>& codes, std::string& messages);
    // The compiled program in the simulated PLC's byte order (empty when it did not compile).
    std::string CompiledCode(const structHelpProgram& program, std::string& messages);

private:
    bool read(const std::string& instructionXml, std::string& error);
    // Compile and CompiledCode: code (when given) receives the compiled program.
    bool compile(const structHelpProgram& program, std::string* code, std::vector<std::string>& codes,
                 std::string& messages);
    void release();

    std::string m_strName;
    std::string m_strLibrary;
    IHWLexer* m_pHardware = nullptr;
    IInstLexer* m_pInstructions = nullptr;
    std::unique_ptr<CDCenter> m_pCenter;
    std::vector<structHelpInstruction> m_vecInstructions;
    std::map<std::string, size_t> m_mapInstructions;
    std::vector<structHelpClass> m_vecClasses;
    std::vector<structHelpGroup> m_vecGroups;
    std::vector<std::string> m_vecSfcSymbols;
    std::string m_strSfcCaption;
};
