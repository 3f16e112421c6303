#include "compiler/Compiler.h"

#include "compiler/CompileMessages.h"
#include "compiler/ExecThread.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"

CCompiler::CCompiler(const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                     CDCenter* dataCenter)
    : m_nOption(option), m_pWnd(window), m_pDCenter(dataCenter)
{
    if (files)
        m_lstFile = *files;
    m_pLexer = std::make_unique<CLexer>(window, dataCenter);
    if (dataCenter) {
        // A private reader pair lets the job run beside the editors' verifier.
        ILexerCreater creater;
        IHWLexer* hardware = nullptr;
        IInstLexer* instructions = nullptr;
        if (!dataCenter->GetHardwareFile().empty() &&
            creater.CreateVKRLexer(dataCenter->GetHardwareFile(), hardware, instructions))
            m_pLexer->UseOwnReaders(hardware, instructions);
        if (IHWLexer* shared = dataCenter->GetHardwareLexer())
            shared->GetVkrCapability(m_VkrCapability);
    }
}

CCompiler::~CCompiler() = default;

int CCompiler::ExecuteCompile()
{
    std::unique_ptr<CAction> self(this);
    if (CExecThread::Start(self))
        return 1;
    // Not started: the job stays the caller's.
    (void)self.release();
    return 0;
}

bool CCompiler::Run()
{
    bool ok = false;
    try {
        ok = RunOption();
    } catch (...) {
        ok = false;
    }
    platform::CMessagePort& port = m_pPort ? *m_pPort : platform::CMessagePort::Instance();
    port.Post(m_pWnd, k_nMsgCompileDone, static_cast<platform::WPARAM>(m_nOption), ok ? 0 : 1);
    return ok;
}

bool CCompiler::RunOption()
{
    switch (m_nOption) {
    case CMP_CHECK_AND_COMPILE:
    case CMP_COMPILE: {
        if (m_lstFile.empty())
            return false;
        m_CurFile = m_lstFile.front();
        bool ok = CompileFile();
        if (m_nOption == CMP_COMPILE) {
            m_nCompileErrors += m_pLexer->GetErrorCount();
            m_pLexer->ClearCommands();
        }
        return ok;
    }
    default:
        // The image build, the upload conversion and the foreign import are
        // separate stages; a job of another kind does no work and fails.
        return false;
    }
}

bool CCompiler::CompileFile()
{
    switch (m_CurFile.FileType) {
    case k_nFileIL: {
        CILData unit;
        if (!unit.OpenFile(m_CurFile.FileName)) {
            g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, "E0039", m_CurFile.Caption,
                                  ERROR_PAGE_COMPILE);
            ++m_nCompileErrors;
            return true;
        }
        if (m_pDCenter)
            m_pDCenter->SetLVTListForCompile(nullptr);
        m_pLexer->BeginUnit(m_CurFile.FileName);
        m_pLexer->SetConvertedProgram(&unit);
        bool ok = CompileILText(unit.GetText());
        m_pLexer->SetConvertedProgram(nullptr);
        return ok;
    }
    case k_nFileLD:
    case k_nFileSFC:
        // Ladder and SFC units are compiled through their conversion to IL.
        g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, "E1147", m_CurFile.Caption,
                              ERROR_PAGE_COMPILE);
        ++m_nCompileErrors;
        return false;
    default:
        return true;
    }
}

bool CCompiler::CompileILText(const std::string& text)
{
    size_t i = 0;
    int skipped = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) {
        if (text[i] == '\n')
            ++skipped;
        ++i;
    }
    if (i == text.size()) {
        if (m_CurFile.ProgType == k_nProgMain) {
            g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, "E0066", m_CurFile.Caption,
                                  ERROR_PAGE_COMPILE);
            ++m_nCompileErrors;
            return false;
        }
        return true;
    }
    m_pLexer->SkipLines(skipped);
    size_t start = i;
    for (; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            m_pLexer->CompileLine(text.substr(start, i - start));
            start = i + 1;
        }
    }
    m_pLexer->CompileLine(text.substr(start));
    return true;
}
