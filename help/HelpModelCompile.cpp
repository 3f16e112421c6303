// CHelpModel's compile of whole programs: the examples' and the mistakes'
// units written as a project and compiled by the compile job, as the IDE's
// compile command compiles a project.
#include "help/HelpModel.h"

#include "help/ExampleFiles.h"

#include "compiler/Compiler.h"
#include "compiler/UCodeStream.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The messages of the compile, in the order they were reported.
void collectMessages(std::vector<std::string>& codes, std::string& messages)
{
    // The conversion's messages stand in the compile page's list.
    for (int page : {ERROR_PAGE_COMPILE, ERROR_PAGE_COMM}) {
        structErrorMessage message;
        for (int i = 0; CErrorCenter::GetMessage(i, page, message); ++i) {
            if (message.strCode.empty()) continue;
            codes.push_back(message.strCode);
            if (!messages.empty()) messages += "; ";
            messages += message.strCode + " " + message.strArgument + " (" + message.strMessage + ")";
        }
    }
}

} // namespace

bool CHelpModel::compile(const structHelpProgram& program, std::string* code, std::vector<std::string>& codes,
                         std::string& messages)
{
    codes.clear();
    messages.clear();
    if (!m_pCenter) {
        messages = "no model";
        return false;
    }
    CExampleFolder folder;
    if (folder.Path().empty()) {
        messages = "no temporary folder for the program";
        return false;
    }
    FilePropList files;
    if (!g_fWriteExampleFiles(program.vecUnits, folder.Path(), files, messages)) return false;

    CErrorCenter::ClearAllMessage();
    // The job's image folders go into the program's own folder.
    m_pCenter->SetProjectPath(folder.Path() + "/help.tvp");
    m_pCenter->m_bForSimulatedPLC = program.bForSimulatedPLC;
    {
        // The model's own readers: nothing else reads with them meanwhile.
        CCompiler job(&files, 0, program.bBuildImage ? CMP_BUILD : CMP_COMPILE, m_pCenter.get(),
                      CCompiler::EnumReaders::Shared);
        if (program.bBuildImage) {
            job.BuildDownloadImage();
        } else {
            CUCodeStream stream(true);
            if (!files.empty() && job.CompileProgram(stream) && code) *code = stream.GetData();
        }
        if (!program.vecDataBlock.empty()) {
            unsigned size = 0;
            job.CompileDataBlock(joined(program.vecDataBlock), size);
        }
    }
    m_pCenter->m_bForSimulatedPLC = false;
    m_pCenter->SetProjectPath(std::string());
    collectMessages(codes, messages);
    CErrorCenter::ClearAllMessage();
    return codes.empty();
}

bool CHelpModel::Compile(const structHelpProgram& program, std::vector<std::string>& codes, std::string& messages)
{
    return compile(program, nullptr, codes, messages);
}

std::string CHelpModel::CompiledCode(const structHelpProgram& program, std::string& messages)
{
    std::string code;
    std::vector<std::string> codes;
    if (!compile(program, &code, codes, messages)) return {};
    return code;
}
