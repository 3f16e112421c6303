#include "compiler/Compiler.h"

#include "compiler/CompileMessages.h"
#include "compiler/ExecThread.h"
#include "compiler/Grafcomp.h"
#include "compiler/MitsUCodeStream.h"
#include "compiler/UCodeStream.h"
#include "defs/LexerCreater.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/Crypter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "model/StringTable.h"

#include <map>

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextBanner = 63193;
constexpr unsigned k_nTextCompiling = 62762;
constexpr unsigned k_nTextSummary = 63194;

// The local variables of the unit being compiled, in the data centre for as
// long as the unit is read, converted and compiled.
class CLocalsForCompile {
public:
    CLocalsForCompile(CDCenter* centre, CLVTList* locals) : m_pCentre(centre)
    {
        if (m_pCentre)
            m_pCentre->SetLVTListForCompile(locals);
    }
    ~CLocalsForCompile()
    {
        if (m_pCentre)
            m_pCentre->SetLVTListForCompile(nullptr);
    }
    CLocalsForCompile(const CLocalsForCompile&) = delete;
    CLocalsForCompile& operator=(const CLocalsForCompile&) = delete;

private:
    CDCenter* m_pCentre;
};

} // namespace

CCompiler::CCompiler(const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                     CDCenter* dataCenter, EnumReaders readers)
    : m_nOption(option), m_pWnd(window), m_pDCenter(dataCenter)
{
    if (files)
        m_lstFile = *files;
    m_pLexer = std::make_unique<CLexer>(window, dataCenter);
    m_pGrafcomp = std::make_unique<CGrafcomp>(window, dataCenter);
    if (dataCenter) {
        m_strProjectPath = dataCenter->GetProjectPath();
        m_bBigEndian = dataCenter->m_nByteOrder != 0;
        m_nPrgEncrypt = dataCenter->m_nPrgEncrypt;
        m_nPOUTableFlag = dataCenter->m_nPOUTableFlag;
        m_nDBFormat = dataCenter->m_nDBFormat;
        m_GVTTable = *dataCenter->GetGVTTable();
        m_LinkedData = *dataCenter->GetLinkedData();
        m_pLexer->UseGlobalList(&m_GVTTable.GetList());
        m_pGrafcomp->SetGlobalList(&m_GVTTable.GetList());
        m_pGrafcomp->SetModelFile(dataCenter->GetHardwareFile());
        // A private reader pair lets the job run beside the editors' verifier;
        // a caller that shares the centre's pair reads nothing with it meanwhile.
        ILexerCreater creater;
        IHWLexer* hardware = nullptr;
        IInstLexer* instructions = nullptr;
        if (readers == EnumReaders::Own && !dataCenter->GetHardwareFile().empty() &&
            creater.CreateVKRLexer(dataCenter->GetHardwareFile(), hardware, instructions)) {
            m_pLexer->UseOwnReaders(hardware, instructions);
            // The units' model reading checks its lines with the same pair.
            m_pGrafcomp->UseReaders(hardware, instructions);
        } else if (readers == EnumReaders::Shared) {
            m_pGrafcomp->UseReaders(dataCenter->GetHardwareLexer(), dataCenter->GetInstructionLexer());
        }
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
    // Not started: the job is deleted here (self still owns it), so a caller
    // that gets 0 holds no job to release.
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

std::string CCompiler::ModelName() const
{
    // The job's own reader: the IDE's reader stays with the UI thread.
    std::string name;
    if (IHWLexer* hardware = m_pLexer->GetHWLexer())
        hardware->GetModuleName(name);
    return name;
}

void CCompiler::ShowBanner()
{
    g_fReportCompileInfo(g_fLoadString(k_nTextBanner) + ModelName() + "]", ERROR_PAGE_COMPILE);
    g_fReportCompileInfo(g_fLoadString(k_nTextCompiling), ERROR_PAGE_COMPILE);
}

bool CCompiler::RunsOption(EnumCmpOption option)
{
    // The kinds RunOption below carries out.
    switch (option) {
    case CMP_CHECK_AND_COMPILE:
    case CMP_COMPILE:
    case CMP_BUILD:
    case CMP_UPLOAD_CONVERT:
    case CMP_IMPORT_FOREIGN: return true;
    default: return false;
    }
}

bool CCompiler::RunOption()
{
    switch (m_nOption) {
    case CMP_CHECK_AND_COMPILE:
    case CMP_COMPILE: {
        ShowBanner();
        if (m_lstFile.empty())
            return false;
        m_CurFile = m_lstFile.front();
        bool ok = CompileFile();
        if (m_nOption == CMP_COMPILE) {
            m_nCompileErrors += m_pLexer->GetErrorCount();
            m_pLexer->ClearCommands();
            std::string summary = g_fLoadString(k_nTextSummary);
            const size_t at = summary.find("%d");
            if (at != std::string::npos)
                summary.replace(at, 2, std::to_string(m_nCompileErrors));
            g_fReportCompileInfo(m_CurFile.Caption + summary, ERROR_PAGE_COMPILE);
            // A unit with errors, or one that could not be read, did not compile.
            return ok && m_nCompileErrors == 0;
        }
        return ok;
    }
    case CMP_BUILD:
        ShowBanner();
        return BuildDownloadImage();
    case CMP_UPLOAD_CONVERT:
        return ConvertUploadedImage();
    case CMP_IMPORT_FOREIGN:
        return ImportMitsProgram();
    default:
        // A job of another kind does no work and fails.
        return false;
    }
}

bool CCompiler::CompileProgram(CUCodeStream& stream)
{
    bool ok = true;
    for (int kind : {k_nProgMain, k_nProgSubroutine, k_nProgInterrupt}) {
        for (const structFileProp& file : m_lstFile) {
            if (file.ProgType != kind || file.FileType > k_nFileSFC)
                continue;
            m_CurFile = file;
            if (!CompileFile())
                ok = false;
        }
    }
    m_nCompileErrors += m_pLexer->GetErrorCount();
    if (m_nCompileErrors != 0) {
        m_pLexer->ClearCommands();
        return false;
    }
    const int errorsBefore = m_pLexer->GetErrorCount();
    m_pLexer->LinkProgram();
    m_nCompileErrors += m_pLexer->GetErrorCount() - errorsBefore;
    if (m_nCompileErrors != 0) {
        m_pLexer->ClearCommands();
        return false;
    }
    if (m_pLexer->WriteCommands(stream) == 1) {
        structFileProp main;
        for (const structFileProp& file : m_lstFile)
            if (file.ProgType == k_nProgMain)
                main = file;
        g_fReportCompileError(main.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::MainProgramEmpty, main.Caption,
                              ERROR_PAGE_COMPILE);
        ++m_nCompileErrors;
        return false;
    }
    return ok;
}

void CCompiler::StartProgramStream(CUCodeStream& stream) const
{
    if (m_nPrgEncrypt != 0)
        stream.WriteBytes(0, 2);
}

int CCompiler::CountProgramSteps()
{
    CUCodeStream stream(m_bBigEndian);
    StartProgramStream(stream);
    if (!CompileProgram(stream) || m_nCompileErrors != 0)
        return -1;
    return stream.GetWordCount();
}

bool CCompiler::CompileFile()
{
    auto fail = [this](const char* code, const std::string& argument) {
        g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, code, argument,
                              ERROR_PAGE_COMPILE);
        ++m_nCompileErrors;
    };
    const int kind = m_CurFile.ProgType;
    const bool isProgram = m_CurFile.FileType == k_nFileIL || m_CurFile.FileType == k_nFileLD ||
                           m_CurFile.FileType == k_nFileSFC;
    if (isProgram && m_CurFile.POUID == -1) {
        if (kind == k_nProgMain) {
            ++m_nCompileErrors;
            return false;
        }
        if (kind == k_nProgSubroutine)
            return true;
        if (kind == k_nProgInterrupt && m_CurFile.FileName.empty())
            return true;
    }
    if (isProgram && kind == k_nProgInterrupt && m_CurFile.POUID != -1) {
        std::map<unsigned, std::string> sources;
        IHWLexer* hardware = m_pLexer->GetHWLexer();
        if (hardware && hardware->GetIntList(sources) &&
            !sources.count(static_cast<unsigned>(m_CurFile.POUID))) {
            fail(msgcode::InterruptEventUnsupported, std::to_string(m_CurFile.POUID));
            return false;
        }
    }
    switch (m_CurFile.FileType) {
    case k_nFileIL: {
        CILData unit;
        if (!unit.OpenFile(m_CurFile.FileName)) {
            fail(msgcode::FileOpenFailed, m_CurFile.Caption);
            return true;
        }
        if (unit.IsEncrypted() && m_pDCenter && m_nPrgEncrypt == 0) {
            fail(msgcode::EncryptionUnsupported, ModelName());
            return false;
        }
        return CompileProgramUnit(unit);
    }
    case k_nFileDataBlock:
        return CompileDataBlockFile();
    case k_nFileSysBlock:
        return CompileSysBlockFile();
    case k_nFileLD: {
        CLDData ladder;
        return ConvertAndCompile(ladder, [this](CILData& il, CLDData& source) {
            return m_pGrafcomp->ConvertLDToIL(&source, &il);
        });
    }
    case k_nFileSFC: {
        CSFCData chart;
        return ConvertAndCompile(chart, [this](CILData& il, CSFCData& source) {
            return m_pGrafcomp->ConvertSFCToIL(&source, &il);
        });
    }
    default:
        return true;
    }
}

template <class Source, class Convert>
bool CCompiler::ConvertAndCompile(Source& source, Convert convert)
{
    // A ladder or SFC unit is compiled through its conversion to IL; the
    // conversion's messages stand at the ladder cells or SFC elements.
    m_pGrafcomp->SetFileProp(m_CurFile);
    m_pGrafcomp->SetInJob(false);
    m_pGrafcomp->SetLineFaultQuiet(false);
    m_pGrafcomp->ResetErrorCount();
    if (!m_pGrafcomp->ReadSourceFile(source, m_CurFile.FileName)) {
        m_nCompileErrors += m_pGrafcomp->GetErrorCount();
        return true;
    }
    CILData unit;
    bool converted = false;
    {
        // The unit's own variables name what its elements use while they are
        // read, and come with the IL it converts to: a subroutine's
        // parameters are what its callers are checked against.
        const CLocalsForCompile locals(m_pDCenter, &source.GetLVTList());
        converted = convert(unit, source);
    }
    if (!converted) {
        m_nCompileErrors += m_pGrafcomp->GetErrorCount();
        return false;
    }
    unit.GetLVTList() = source.GetLVTList();
    return CompileProgramUnit(unit);
}

bool CCompiler::CompileProgramUnit(CILData& unit)
{
    // The same for a written unit and a converted one: an empty main program
    // is an error; an interrupt program without an interrupt source is left
    // out of the image (with a warning when it holds code).
    const int kind = m_CurFile.ProgType;
    const bool noSource = kind == k_nProgInterrupt && m_CurFile.POUID == -1;
    if (unit.GetText().find_first_not_of(" \t\r\n") == std::string::npos) {
        if (kind == k_nProgMain) {
            g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::MainProgramEmpty, m_CurFile.Caption,
                                  ERROR_PAGE_COMPILE);
            ++m_nCompileErrors;
            return false;
        }
        if (noSource)
            return true;
    } else if (noSource) {
        g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::InterruptWithoutNumber, m_CurFile.Caption,
                              ERROR_PAGE_COMPILE);
        return true;
    }
    return CompileILUnit(unit);
}

bool CCompiler::CompileILUnit(CILData& unit)
{
    // The unit's own local variables (a subroutine's parameters), for as
    // long as the unit is being compiled.
    const CLocalsForCompile locals(m_pDCenter, &unit.GetLVTList());
    // Only a unit whose structure reads into the SFC model is compiled.
    if (!CheckILStructure(unit))
        return false;
    // An encrypted unit carries its lock into the program-unit table.
    structProgramLock lock;
    const bool locked = unit.IsEncrypted() && CCrypter::GetLock(m_CurFile.FileName, lock);
    m_pLexer->BeginPOU(m_CurFile, locked ? &lock : nullptr);
    m_pLexer->SetConvertedProgram(&unit);
    bool ok = CompileILText(unit.GetText());
    m_pLexer->SetConvertedProgram(nullptr);
    return ok;
}

bool CCompiler::CheckILStructure(const CILData& unit)
{
    m_pGrafcomp->SetFileProp(m_CurFile);
    m_pGrafcomp->SetInJob(false);
    m_pGrafcomp->SetLineFaultQuiet(true);
    CSFCData model;
    if (m_pGrafcomp->BuildModelFromIL(unit, *model.GetSFCMap()))
        return true;
    // A line the verifier refuses is reported by the compile, with the others.
    if (m_pGrafcomp->LineFault())
        return true;
    m_nCompileErrors += m_pGrafcomp->GetErrorCount();
    return false;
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
            g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::MainProgramEmpty, m_CurFile.Caption,
                                  ERROR_PAGE_COMPILE);
            ++m_nCompileErrors;
            return false;
        }
        m_pLexer->CheckProgramEnd(m_CurFile.ProgType);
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
    m_pLexer->CheckJumps();
    m_pLexer->CheckFHSum();
    if (m_pLexer->GetErrorCount() == 0)
        m_pLexer->CheckProgramEnd(m_CurFile.ProgType);
    return true;
}
