#pragma once
// CLexer: the instruction-list lexer and checker. One object serves a compile
// job (CompileLine per line, accepted commands kept in m_lstCommand), the
// editors' line verifier (ExecuteVerify, the answer in a structCheckResult)
// and the program conversion (ExecuteVerify in mode 2, SkipLines).
//
// Modes: 1 compile (messages go to the error centre with their position and
// are counted); 0 verify for an editor (the first operand error ends the
// line); 2 verify for the conversion (every operand is examined). In modes 0
// and 2 errors go into the caller's result record and nothing is counted.

#include "compiler/CallTree.h"
#include "compiler/CompilePOUTable.h"
#include "compiler/Executer.h"
#include "compiler/VariableLookup.h"
#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/InstructionTypes.h"
#include "model/CheckResult.h"
#include "model/ModCharacter.h"

#include <bitset>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CDCenter;
class CILData;
class CGVTList;
class CLVTList;
class CMitsUCodeStream;
class CUCodeStream;
struct structFileProp;

// One label of the unit being compiled.
struct structLable {
    std::string strLabel;
    unsigned nLabel = 0;
};

// Operand kinds the operand lexer hands to the operand checks.
enum EnumOperandKind {
    OPK_ELEMENT = 2,
    OPK_HEX = 4,
    OPK_DECIMAL = 6,
    OPK_OCTAL = 8,
    OPK_BINARY = 10,
    OPK_BITGROUP = 14,
    OPK_INDEXED = 16,
    OPK_INDEXED_BITGROUP = 18,
    OPK_SYMBOL = 19,
    OPK_MALFORMED = 29,
    OPK_REAL = 32,
    OPK_REAL_EXP = 34,
    OPK_LOCAL_SYMBOL = 37,
    OPK_FBIT = 38,
    OPK_HBIT = 39,
    OPK_DBIT = 40,
    OPK_STRING = 41,
};

// The parts the operand lexer cuts an operand into.
// Instance counters and usage tables of the instruction checks. They live as
// long as their lexer, so counts and conflicts cover every unit of a compile.
struct structResourceUsage {
    unsigned nHighSpeed = 0;    // last high-speed instance number given
    unsigned nCommunication = 0; // next communication instance number
    unsigned nCommCount = 0;    // communication instructions counted in the compile
    unsigned nHour = 0;
    unsigned nERom = 0;
    unsigned nWaveform = 0;
    unsigned nCan = 0;
    std::map<unsigned, unsigned> mapOwnCode; // next number by instruction code
    std::bitset<71> bsCounter;    // C236..C306 used by HCNT
    std::bitset<16> bsInput;      // X0..X15 used by SPD
    std::bitset<36> bsInterrupt;  // interrupt events with an interrupt program
};

// Every part is a view into the scanned text, which must outlive the parts.
struct structOperandParts {
    std::string_view strElement; // one or two device letters as written
    std::string_view strNumber;  // element number digits
    std::string_view strKn;      // group size digits after K
    std::string_view strIndex;   // index register digits after Z
    std::string_view strConst;   // sign, digits and point of a number; digits after 16#, 8#, 2#
    std::string_view strBitF;
    std::string_view strBitH;
    std::string_view strBitD;
    int nKind = 0;               // final state of the scan
};

class CLexer : public IExecuter {
public:
    // For a compile job and the editors' verifier; the window is not used.
    CLexer(std::uintptr_t ownerWindow, CDCenter* dataCenter);
    // For the program conversion: the unit's name becomes m_strFileName.
    CLexer(const std::string& unitName, std::uintptr_t owner, CDCenter* dataCenter);
    virtual ~CLexer();
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    int ExecuteVerify(const char* text, structCheckResult* result, unsigned mode) override;
    void ReleaseVerifier() override;

    // Compile mode: 1 when the line was empty, a comment or error-free (and
    // then kept), 0 when it produced errors.
    int CompileLine(const std::string& line);
    // Adds n (may be negative) to the line number.
    void SkipLines(int n) { m_nLine += n; }
    int GetErrorCount() const { return m_nErrorCount; }
    void SetConvertedProgram(CILData* data) { m_pConvertData = data; }
    int GetCommandCount() const { return static_cast<int>(m_lstCommand.size()); }
    const std::list<structCommand*>& GetCommands() const { return m_lstCommand; }
    void ClearCommands();
    // Starts a unit: its file name and line 0; the unit's labels are dropped.
    void BeginUnit(const std::string& fileName);

    // Program units and linking. Per unit: BeginPOU, the lines, CheckJumps,
    // CheckFHSum and, while no error was found, CheckProgramEnd; after the
    // last unit LinkProgram and WriteCommands. The main program comes first.
    // lock: the unit's lock when it is an encrypted program, else null.
    void BeginPOU(const structFileProp& unit, const structProgramLock* lock);
    // E0026 for every CJ of the unit without its label; the labels are dropped. 1.
    int CheckJumps();
    // 1, or 0 after E1141 (F counts 4, H 6, at most 900 over all units so far).
    int CheckFHSum();
    // Appends FEND, SRET or IRET unless the unit ends with it; 0 after E0003.
    int CheckProgramEnd(int kind);
    // Checks every CALL and the call tree; the number of call-tree errors.
    int LinkProgram();
    // 1 when the subroutine exists with this many parameters.
    int CheckCalls(structCommand* call);
    // 1 for an empty list (nothing written); else the records and the end
    // word, the commands are freed, 0.
    int WriteCommands(CUCodeStream& stream);
    const CCompilePOUTable& GetPOUTable() const { return m_POUTable; }
    CCallTree& GetCallTree() { return m_CallTree; }

    // The global variables the lexer resolves names with, in place of the
    // data centre's (a compile job gives its own copy, which stays as it is
    // while the lexer lives: it is looked up through tables made here); null: the centre's.
    void UseGlobalList(CGVTList* globals)
    {
        m_pGlobalList = globals;
        m_GlobalLookup.Index(globals);
    }
    // The local variables of the unit whose lines are checked, in place of
    // the data centre's (a check that has readers of its own has no centre); null: the centre's.
    void UseLocalList(CLVTList* locals) { m_pLocalList = locals; }
    // Results of ImportMitsProgram.
    enum EnumMitsImport {
        MITS_IMPORT_WRITTEN = 0,
        MITS_IMPORT_HEAD_REFUSED = -1, // not a foreign program file
        MITS_IMPORT_DAMAGED = -2,      // a damaged record, or the file ends before END
        MITS_IMPORT_NOT_SAVED = -3,    // the IL text could not be written
    };
    // Converts the foreign program of the opened reader, up to its END record,
    // into one IL main program: the text is saved as "MAIN.il" in the
    // project's "Temp" folder and the main unit "MAIN" takes the place of any
    // main unit the program-unit table held. Only a file read to its END
    // record is written, and the table changes only after the text was saved. The command list is empty again on return. path
    // receives the IL file's path once it is known.
    int ImportMitsProgram(CMitsUCodeStream& reader, std::string* path = nullptr);

    // Replaces the readers (the caller made them for this lexer; released with it).
    void UseOwnReaders(IHWLexer* hardware, IInstLexer* instructions);
    // Replaces the readers with ones the caller keeps alive and releases.
    void UseReaders(IHWLexer* hardware, IInstLexer* instructions);
    bool OwnsReaders() const { return m_bOwnLexers; }
    IHWLexer* GetHWLexer() const { return m_pHWLexer; }
    IInstLexer* GetInstLexer() const { return m_pInstLexer; }
    const unsigned* GetProgLimit() const { return m_ProgLimit; }
    // The model's feature record as the lexer's hardware reader gives it.
    const structModCharacter& GetModCharacter() const { return m_ModCharacter; }
    const structResourceUsage& GetResourceUsage() const { return m_Usage; }

    // The IL text of a command: mnemonic, one blank, then one blank and the
    // text of each operand.
    static void FormatCommandLine(const structCommand* command, std::string& out);

    // Reports an error: line -1 is the current line; number -1 is none.
    void ReportError(const std::string& code, const std::string& text, int line = -1, int posKind = 3,
                     int number = -1);

    // The number of an element: octal for X and Y (-1 for a digit outside 0..7),
    // else the decimal value of the leading digits.
    static long long ElementNumber(std::string_view letters, std::string_view digits);
    // Cuts an operand text into its parts and kind (no checks); the parts view the text.
    static void ScanOperand(std::string_view text, structOperandParts& parts);

    // The line in progress (tests and the conversion read it).
    int GetLine() const { return m_nLine; }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    structCommand* GetCurCommand() const { return m_pCurCommand; }
    int GetEdgeCount() const { return m_nEdgeCount; }

protected:
    enum EnumSplit { SPLIT_EMPTY, SPLIT_COMMAND, SPLIT_ERROR };
    EnumSplit SplitLine(std::string_view text, std::string& comment);
    int VerifyText(std::string_view text);
    void FillCheckResult();

    structCommand* NewCommand(std::string_view text);
    structOperand* NewOperand(std::string_view text);
    // Appends an operand of that text to the current command.
    void AddOperand(std::string_view text);
    void FreeCommand();
    static void DeleteCommand(structCommand* command);
    void SplitAscString(const std::string& text);

    // Line checks.
    int ParseLine();
    // The command's definition is one only the compiler writes (FEND, SBR ...).
    bool IsCompilerOnlyDefinition(const structCommand& command) const;
    // False, with its error, for a command the PLC the build goes to cannot run.
    bool RunsOnTarget(const structCommand& command);
    void SelectDefinitionName();
    static int FindPhase(unsigned number, const std::vector<structElemPhaseDiv>& phases, structElemPhaseDiv& out);
    void ApplyBitForm(structOperand* operand);
    // Rules of single instructions and model resources, after the operands.
    virtual int CheckInstruction();
    int CheckHighSpeedResource(bool heading);
    int GiveInstanceNumber();
    void PropagateMoveType();
    bool IsQXNW() const { return m_ModCharacter.SerialQXNW != 0; }
    bool IsQX380() const { return m_ModCharacter.SerialQX380 != 0; }
    // The plain QX310 model library checks no HCNT and SPD instruction.
    bool IsPlainQX310Library() const;

    // Operand lexing and checks.
    int LexOperand(structOperand* operand);
    int ResolveReservedOperand(structOperand* operand);
    int CheckOperand(structOperand* operand, structOperandParts parts);
    int CheckElement(structOperand* operand, const structOperandParts& parts);
    int CheckIndexed(structOperand* operand, const structOperandParts& parts);
    int CheckBitGroup(structOperand* operand, const structOperandParts& parts, bool indexed);
    int CheckBitOfWord(structOperand* operand, const structOperandParts& parts);
    int CheckRadixConstant(structOperand* operand, const structOperandParts& parts);
    int CheckDecimal(structOperand* operand, const structOperandParts& parts);
    int CheckReal(structOperand* operand);
    int CheckString(structOperand* operand);
    int CheckSymbol(structOperand* operand, bool local);
    int ReadElementNumber(structOperand* operand, const structOperandParts& parts, unsigned& number);
    int CheckIndexRegister(structOperand* operand, std::string_view digits, unsigned& index);
    void LookUpName(structOperand* operand, bool globalOnly);
    CGVTList* GlobalList() const;
    CLVTList* LocalList() const;
    // The global list's finds, through the lookup tables when the list is the job's own.
    int FindGlobalAddress(const std::string& name, std::string& address) const;
    int FindGlobalName(const std::string& address, std::string& name) const;
    // The ASC string rebuilt from the character operands.
    std::string AscStringOf(const structCommand* command) const;

    // Reports a link error at the call site the CALL's first operand keeps.
    void ReportCallError(const structCommand* call, const std::string& code, const std::string& text);
    void CheckCallParameter(structCommand* call, unsigned position);

    CCompilePOUTable m_POUTable;
    CCallTree m_CallTree;
    std::list<structCommand*>::iterator m_posUnitStart;
    bool m_bUnitStartSet = false;
    int m_nFHSum = 0;

    CILData* m_pConvertData = nullptr;
    unsigned m_ProgLimit[k_nProgLimitCount] = {};
    structModCharacter m_ModCharacter{};
    structResourceUsage m_Usage;
    std::map<unsigned, structLable*> m_mapLable;
    std::list<structCommand*> m_lstCommand;
    std::vector<structElemPhaseDiv> m_lstPhaseM;
    std::vector<structElemPhaseDiv> m_lstPhaseSM;
    int m_nMode = 1;
    int m_nLine = -1;
    int m_nErrorCount = 0;
    std::string m_strFileName;
    unsigned m_nOperandCount = 0;
    structCheckResult* m_pCheckResult = nullptr;
    IInstLexer* m_pInstLexer = nullptr;
    IHWLexer* m_pHWLexer = nullptr;
    structCommand* m_pCurCommand = nullptr;
    CDCenter* m_pDCenter = nullptr;
    CGVTList* m_pGlobalList = nullptr;
    CLVTList* m_pLocalList = nullptr;
    CVariableLookup m_GlobalLookup; // of m_pGlobalList
    int m_nEdgeCount = 0;
    bool m_bOwnLexers = false;
    int m_nCurOperand = -1;     // operand being checked, for the result's error list
    int m_nResolveDepth = 0;    // symbols resolved for the operand in progress

private:
    void ReadModel();
    void ReadLimits();
    void ReplaceReaders(IHWLexer* hardware, IInstLexer* instructions, bool own);
    // Keeps a freed command's records for the next line, so that checking
    // line after line does not allocate them anew.
    void RecycleCommand(structCommand* command);

    using OperandSlot = std::map<unsigned, structOperand*>::node_type;
    structCommand* m_pSpareCommand = nullptr;
    std::vector<structOperand*> m_vecSpareOperands;
    std::vector<OperandSlot> m_vecSpareSlots;
};
