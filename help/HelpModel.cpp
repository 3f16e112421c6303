#include "help/HelpModel.h"

#include "compiler/Lexer.h"
#include "compiler/UCodeStream.h"
#include "defs/DefNodes.h"
#include "defs/InstructionFacts.h"
#include "defs/LexerCreater.h"
#include "defs/LibraryText.h"
#include "defs/XmlDocument.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

#include <cstdlib>

namespace {

constexpr const char* k_strGroupPath = "//INSTRUCTION_DESC/INSTRUCTTYPE/instruct";
constexpr const char* k_strSfcPath = "//INSTRUCTION_DESC/SFCINSTRUCTTYPE/instruct";

unsigned number(const defs::structDefNumber& value) { return value.bPresent ? value.Unsigned() : 0; }

} // namespace

CHelpModel::CHelpModel() = default;

CHelpModel::~CHelpModel() { release(); }

void CHelpModel::release()
{
    if (m_pCenter) m_pCenter->SetLexer(nullptr, nullptr, nullptr);
    m_pCenter.reset();
    if (m_pInstructions) m_pInstructions->ReleaseLexer();
    if (m_pHardware) m_pHardware->ReleaseLexer();
    m_pInstructions = nullptr;
    m_pHardware = nullptr;
    m_vecInstructions.clear();
    m_mapInstructions.clear();
    m_vecClasses.clear();
    m_vecGroups.clear();
    m_vecSfcSymbols.clear();
    m_strSfcCaption.clear();
}

bool CHelpModel::LoadLibrary(const std::string& libraryPath, std::string& error)
{
    release();
    ILexerCreater creater;
    // The model's name as the library gives it (the name projects store).
    PLCLibList found;
    creater.SupportedQuery(platform::g_fDirectoryOf(libraryPath), found);
    m_strName.clear();
    for (const structPLCLib& entry : found)
        if (platform::g_fFileNameOf(entry.strLibraryPath) == platform::g_fFileNameOf(libraryPath))
            m_strName = entry.strModuleName;
    if (m_strName.empty()) {
        error = libraryPath + ": not a model library";
        return false;
    }
    if (!creater.CreateVKRLexer(libraryPath, m_pHardware, m_pInstructions)) {
        m_pHardware = nullptr;
        m_pInstructions = nullptr;
        error = libraryPath + ": " + creater.LastError();
        return false;
    }
    std::string text, why;
    if (!defs::g_fReadLibraryText(libraryPath, "GetInstXML", text, why)) {
        error = libraryPath + ": " + why;
        release();
        return false;
    }
    m_strLibrary = libraryPath;
    return read(text, error);
}

bool CHelpModel::LoadFiles(const std::string& name, const std::string& hardwarePath, const std::string& instructionPath,
                           std::string& error)
{
    release();
    m_strName = name;
    ILexerCreater creater;
    std::string text;
    if (!platform::g_fReadWholeFile(instructionPath, text, &error)) {
        error = instructionPath + ": " + error;
        return false;
    }
    m_pHardware = creater.CreateHardwareLexer(hardwarePath.c_str());
    m_pInstructions = creater.CreateInstructionLexer(instructionPath.c_str());
    if (!m_pHardware || !m_pInstructions) {
        error = (m_pHardware ? instructionPath : hardwarePath) + ": " + creater.LastError();
        release();
        return false;
    }
    m_strLibrary = hardwarePath;
    return read(text, error);
}

bool CHelpModel::read(const std::string& instructionXml, std::string& error)
{
    defs::CXmlDocument document;
    if (!document.Parse(instructionXml)) {
        error = m_strName + ": the instruction definition does not parse: " + document.LastError();
        release();
        return false;
    }
    const defs::CInstructionFacts facts(document);
    if (!facts.HasInstructions()) {
        error = m_strName + ": the instruction definition holds no instructions";
        release();
        return false;
    }
    for (const defs::structInstructionFacts& entry : facts.Instructions()) {
        structHelpInstruction instruction;
        instruction.strName = entry.strName;
        instruction.strMnemonic = entry.bHasHandled ? entry.strHandled : entry.strName;
        instruction.nInsType = number(entry.insType);
        instruction.nElemType = number(entry.elemType);
        instruction.nScope = number(entry.scope);
        instruction.nCode = number(entry.code);
        std::vector<std::string> descriptions;
        m_pInstructions->GetOperandDesc(("//INSTRUCTION_DESC/INSTRUCTION/" + entry.strName + "/operand").c_str(),
                                        descriptions);
        for (size_t i = 0; i < entry.vecOperands.size(); ++i) {
            const defs::structOperandFacts& given = entry.vecOperands[i];
            structHelpOperand operand;
            if (i < descriptions.size()) operand.strDesc = descriptions[i];
            operand.nDataType = number(given.dataType);
            operand.nIoType = static_cast<int>(number(given.ioType));
            operand.nInputType = number(given.inputType);
            operand.nInputTypeZ = number(given.inputTypeZ);
            operand.bHasRange = given.valueMax.bPresent && given.valueMin.bPresent;
            operand.nMin = given.valueMin.nValue;
            operand.nMax = given.valueMax.nValue;
            instruction.vecOperands.push_back(std::move(operand));
        }
        m_pInstructions->GetInsDescByName(entry.strName.c_str(), instruction.strDescription);
        m_mapInstructions.emplace(instruction.strName, m_vecInstructions.size());
        m_vecInstructions.push_back(std::move(instruction));
    }
    for (const defs::structCastFacts& cast : facts.Casts()) {
        structHelpClass row;
        row.strName = cast.strName;
        row.strLetters = cast.bHasLetters ? cast.strLetters : cast.strName;
        row.nType = number(cast.type);
        row.nDataType = number(cast.dataType);
        row.nCast = number(cast.cast);
        m_vecClasses.push_back(std::move(row));
    }
    std::vector<std::string> types, captions;
    if (m_pInstructions->GetAllFuncType(k_strGroupPath, types, captions)) {
        for (size_t i = 0; i < types.size() && i < captions.size(); ++i) {
            structHelpGroup group;
            group.strCaption = captions[i];
            const unsigned type = static_cast<unsigned>(std::strtoul(types[i].c_str(), nullptr, 10));
            m_pInstructions->GetInsByFuncType(k_strGroupPath, type, group.vecMembers, INSTRUCT_TREE_NAMES);
            m_vecGroups.push_back(std::move(group));
        }
    }
    types.clear();
    captions.clear();
    if (m_pInstructions->GetAllFuncType(k_strSfcPath, types, captions) && !types.empty()) {
        m_strSfcCaption = captions.front();
        const unsigned type = static_cast<unsigned>(std::strtoul(types.front().c_str(), nullptr, 10));
        m_pInstructions->GetInsByFuncType(k_strSfcPath, type, m_vecSfcSymbols, INSTRUCT_TREE_NAMES);
    }

    m_pCenter = std::make_unique<CDCenter>();
    m_pCenter->SetHardwareFile(m_strLibrary, m_pHardware);
    m_pCenter->SetLexer(m_pHardware, m_pInstructions, nullptr);
    structModCharacter character{};
    if (m_pHardware->GetModCharacter(&character)) m_pCenter->SetModCharacter(character);
    return true;
}

bool CHelpModel::IsQXNW() const { return m_pCenter && m_pCenter->GetModCharacter().SerialQXNW != 0; }

const structHelpInstruction* CHelpModel::FindInstruction(const std::string& name) const
{
    auto it = m_mapInstructions.find(name);
    return it == m_mapInstructions.end() ? nullptr : &m_vecInstructions[it->second];
}

bool CHelpModel::Area(const std::string& letters, structHelpArea& area) const
{
    if (!m_pHardware) return false;
    unsigned start = 0, end = 0, system = 10;
    if (!m_pHardware->GetAddressLimitByName(letters.c_str(), 8, start, end, system)) return false;
    area = {start, end, system};
    return true;
}

bool CHelpModel::CompileExample(const std::vector<structExampleUnit>& units, const std::string& instruction, int& steps,
                                std::string& messages)
{
    steps = 0;
    messages.clear();
    // Accepted or refused as the IDE's compile decides.
    structHelpProgram program;
    program.vecUnits = units;
    std::vector<std::string> codes;
    if (!Compile(program, codes, messages)) return false;
    // The steps of the instruction's first command, from the same lexer's records.
    CErrorCenter::ClearAllMessage();
    CLexer lexer(0, m_pCenter.get());
    for (const structExampleUnit& unit : units) {
        structFileProp prop;
        prop.FileType = k_nFileIL;
        prop.ProgType = unit.nKind;
        prop.POUID = unit.nNumber;
        prop.Caption = unit.strCaption;
        prop.FileName = "/help/" + unit.strCaption + ".il";
        lexer.BeginPOU(prop, nullptr);
        for (const std::string& line : unit.vecLines) lexer.CompileLine(line);
        lexer.CheckJumps();
        lexer.CheckFHSum();
        if (lexer.GetErrorCount() == 0) lexer.CheckProgramEnd(unit.nKind);
    }
    lexer.LinkProgram();
    for (const structCommand* command : lexer.GetCommands()) {
        if (command->strDefName != instruction && command->strName != instruction) continue;
        CUCodeStream stream(true);
        stream.WriteCommand(const_cast<structCommand*>(command));
        steps = stream.GetWordCount();
        break;
    }
    CErrorCenter::ClearAllMessage();
    return true;
}
