// The import of a foreign program file: the lexer turns the reader's records
// into IL commands and one IL main program; the compile job (option 4) opens
// the file that the data centre names and reports what went wrong.

#include "compiler/Compiler.h"
#include "compiler/CompileMessages.h"
#include "compiler/Lexer.h"
#include "compiler/MitsUCodeStream.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <string_view>
#include <vector>

namespace {

constexpr unsigned k_nTextMain = 62178;     // "MAIN"
constexpr unsigned k_nTextTemp = 62300;     // "\Temp"
constexpr unsigned k_nTextWriteFailed = 63322; // "写入文件失败：%s"

// Commands the compiler writes itself: they give no line of the text.
bool IsCompilerOnly(const std::string& name)
{
    for (std::string_view own : {"SBR", "INTR", "FEND", "SRET", "IRET", "END"})
        if (name == own)
            return true;
    return false;
}

} // namespace

int CLexer::ImportMitsProgram(CMitsUCodeStream& reader, std::string* path)
{
    ClearCommands();
    if (!reader.ReadHead())
        return MITS_IMPORT_HEAD_REFUSED;

    // Everything up to END goes into one list, FEND, labels and subroutine
    // bodies included.
    for (;;) {
        if (reader.ReadRecord() != CMitsUCodeStream::READ_OK) {
            ClearCommands();
            return MITS_IMPORT_DAMAGED;
        }
        if (reader.IsEnd())
            break;
        auto* command = new structCommand;
        reader.DecodeMnemonic(*command);
        if (reader.DecodeOperands(*command) != CMitsUCodeStream::READ_OK) {
            DeleteCommand(command);
            ClearCommands();
            return MITS_IMPORT_DAMAGED;
        }
        reader.ConvertCommand(m_lstCommand, command);
    }

    CILData program;
    program.Clear();
    std::string line;
    for (const structCommand* command : m_lstCommand) {
        if (IsCompilerOnly(command->strName))
            continue;
        FormatCommandLine(command, line);
        program.AddNewLine(line);
    }
    ClearCommands();

    // The unit and its file carry one name, "MAIN", and the project has one
    // main program: a main unit that the table already holds is replaced
    // once the text is saved. (No file name is ever taken from the table,
    // whose names may come from a PLC.)
    const std::string name = g_fLoadString(k_nTextMain);
    const std::string folder =
        platform::g_fJoinPath(m_pDCenter ? m_pDCenter->GetProjectPath() : std::string(), g_fLoadString(k_nTextTemp));
    const std::string file = platform::g_fJoinPath(folder, name + ".il");
    if (path)
        *path = file;
    if (!m_pDCenter)
        return MITS_IMPORT_NOT_SAVED;
    if (!platform::g_fPathIsDirectory(folder))
        platform::g_fMakeDirectories(folder);
    if (!program.SaveFile(file))
        return MITS_IMPORT_NOT_SAVED;
    CPOUTable* table = m_pDCenter->GetPOUTable();
    std::vector<std::string> mains;
    for (const structPOUItem& unit : table->Items())
        if (unit.nProgKind == k_nProgMain || platform::g_fEqualsNoCase(unit.strName, name))
            mains.push_back(unit.strName);
    for (const std::string& old : mains)
        table->Remove(old);
    structPOUItem unit;
    unit.nPOUID = 0;
    unit.nProgKind = k_nProgMain;
    unit.strName = name;
    table->Add(unit);
    return MITS_IMPORT_WRITTEN;
}

bool CCompiler::ImportMitsProgram()
{
    const std::string source = m_pDCenter ? m_pDCenter->GetMitsFile() : std::string();
    auto report = [&](const char* code, int number = -1) {
        g_fReportCompileError(source, -1, -1, -1, -1, ERROR_POS_NONE, code, source, ERROR_PAGE_COMPILE, number);
    };
    m_pMitsStream = std::make_unique<CMitsUCodeStream>();
    if (source.empty() || !m_pMitsStream->Open(source)) {
        report(msgcode::FileOpenFailed);
        return false;
    }
    std::string target;
    const int result = m_pLexer->ImportMitsProgram(*m_pMitsStream, &target);
    const size_t offset = m_pMitsStream->GetErrorOffset();
    m_pMitsStream->Close();
    switch (result) {
    case CLexer::MITS_IMPORT_WRITTEN: return true;
    case CLexer::MITS_IMPORT_HEAD_REFUSED: report(msgcode::NotAProgramFile); return false;
    case CLexer::MITS_IMPORT_DAMAGED: report(msgcode::ProgramFileDamaged, static_cast<int>(offset)); return false;
    default:
        g_fReportCompileInfo(g_fFormatCompileText(g_fLoadString(k_nTextWriteFailed), {target}), ERROR_PAGE_COMPILE);
        return false;
    }
}
