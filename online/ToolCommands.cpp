#include "online/ToolCommands.h"

#include "comm/CommTypes.h"
#include "defs/HWLexer.h"
#include "model/CompileResultFile.h"
#include "model/DCenter.h"
#include "model/RefData.h"
#include "model/SymbolNameParser.h"
#include "model/StringTable.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"
#include "sim/ModelLayout.h"
#include "sysblock/SysBlockRecords.h"

CToolCommands::CToolCommands(IOnlineFrame& frame, ILinkControl& link, ProcessStarter starter, std::string programDir)
    : m_frame(frame), m_link(link),
      m_starter(starter ? std::move(starter)
                        : ProcessStarter([](const std::string& p, const std::vector<std::string>& a, int* pid) {
                              // A program followed by its id (the simulator) lives no longer than the IDE.
                              return pid ? g_fStartChildProcess(p, a, pid) : g_fStartProcess(p, a);
                          })),
      m_strProgramDir(programDir.empty() ? platform::g_fExecutableDirectory() : std::move(programDir))
{
}

CToolCommands::~CToolCommands() { endSim(); }

void CToolCommands::endSim()
{
    if (m_nSimPid > 0) g_fEndProcess(m_nSimPid);
    m_nSimPid = 0;
}

bool CToolCommands::CanSimulate() const
{
    CProjCenter* project = m_frame.ProjectCenter();
    if (!project || m_frame.LinkState().m_nInterface == INTERFACE_TCP_SERVER) return false;
    return project->GetPLCModel() == "QX310" || project->GetPLCModel() == "QX320";
}

bool CToolCommands::IsSimulating() const
{
    return m_frame.LinkState().GoesToSimulator();
}

std::string CToolCommands::SimProgram() const
{
    return m_strProgramDir + "/Sim";
}

std::vector<std::string> CToolCommands::SimArguments(const std::string& moduleName) const
{
    // The host listens where the client link will connect.
    return {"--port", std::to_string(m_link.TcpClientPort(m_frame.LinkState().m_SerialInfo)), "--model", moduleName};
}

void CToolCommands::restoreSaved()
{
    structPCLinkState& state = m_frame.LinkState();
    state.m_nProtocal = state.m_nSavedProtocal;
    state.m_nInterface = state.m_nSavedInterface;
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetInterface(state.m_nInterface);
}

void CToolCommands::OnSimulate(const std::function<void()>& stopOnlineModify,
                               const std::function<void()>& stopMonitoring)
{
    structPCLinkState& state = m_frame.LinkState();
    if (state.m_nInterface == INTERFACE_TCP_CLIENT) {
        // Online modify is left first; monitoring that goes on after it is stopped as well.
        if (m_frame.IsOnlineModify() && stopOnlineModify) stopOnlineModify();
        if (!m_frame.IsOnlineModify() && m_frame.IsMonitoring() && stopMonitoring) stopMonitoring();
        if (m_frame.IsOnlineModify() || m_frame.IsMonitoring()) return;
        if (!m_link.CloseCPPSerialPort()) return;
        // The simulator started for this session goes with it: no state is carried into the next.
        endSim();
        state.m_nInterface = INTERFACE_SERIAL;
        state.m_nProtocal = state.m_nSavedProtocal;
        m_link.SetProtocal(state.m_nProtocal);
        m_link.SetInterface(state.m_nInterface);
        return;
    }
    state.m_nSavedProtocal = state.m_nProtocal;
    state.m_nSavedInterface = state.m_nInterface;
    state.m_nProtocal = PROTOCAL_CPP;
    m_link.SetProtocal(state.m_nProtocal);
    state.m_nInterface = INTERFACE_TCP_CLIENT;
    m_link.SetInterface(state.m_nInterface);
    if (m_link.OpenCPPSerialPort(state.m_SerialInfo)) return; // the link's notice reports it
    endSim(); // one of ours that no longer answers
    CDCenter* data = m_frame.DataCenter();
    IHWLexer* hardware = data ? data->GetHardwareLexer() : nullptr;
    std::string module, mainModule;
    const bool named = hardware && hardware->GetModuleName(module) && !module.empty() &&
                       hardware->GetDefMainModule(mainModule) && !mainModule.empty();
    if (named && !simulatorRuns(*data, module)) {
        restoreSaved();
        m_frame.ReportCommResult(9, k_strSimOperation);
        return;
    }
    if (named && m_starter) {
        int pid = 0;
        if (m_starter(SimProgram(), SimArguments(module), &pid)) {
            m_nSimPid = pid;
            // The host needs a moment before it listens: a few bounded tries.
            for (int i = 0; i < k_nSimConnectTries; ++i) {
                if (m_link.OpenCPPSerialPort(state.m_SerialInfo)) return;
                m_link.Pause(100);
            }
            endSim(); // started but never listening
        }
    }
    restoreSaved();
    m_frame.ReportCommResult(9, k_strSimOperation);
}

bool CToolCommands::simulatorRuns(CDCenter& data, const std::string& module) const
{
    const structModCharacter& f = data.GetModCharacter();
    const sim::EnumImageRefusal refusal = sim::g_fImageRefusal(
        static_cast<int>(g_fGetModelProductCode(data.GetHardwareFile())), module, f.Reverse != 0, f.DBCompress != 0);
    if (refusal == sim::IMAGE_RUNS) return true;
    const char* why = refusal == sim::IMAGE_BYTE_ORDER ? "它的程序映像以低字节在前存放多字节数值"
                                                       : "它的数据块格式不是该系列仿真器读取的格式";
    platform::g_fPrompter().Warn("仿真器不能运行型号" + module + "的程序：" + why + "。");
    return false;
}

void CToolCommands::OnTcpClientLink(int connected)
{
    if (connected) {
        m_frame.ReportCommResult(8, k_strSimOperation);
        return;
    }
    structPCLinkState& state = m_frame.LinkState();
    if (state.m_nInterface == INTERFACE_TCP_CLIENT) restoreSaved();
    endSim(); // the host closed the link: whatever is left of it goes
    m_frame.ReportCommResult(10, k_strSimOperation);
}

bool CToolCommands::HasPowerProgram() const
{
    return platform::g_fPathIsFile(m_strProgramDir + "/" + k_strPowerProgram);
}

bool CToolCommands::CanPowerBudget() const
{
    CDCenter* data = m_frame.DataCenter();
    return HasPowerProgram() && (!data || data->GetModCharacter().MenuVQCUPRG == 0);
}

void CToolCommands::OnPowerBudget()
{
    const std::string program = m_strProgramDir + "/" + k_strPowerProgram;
    // The power budget tool goes on by itself once started.
    if (!m_starter || !m_starter(program, {}, nullptr)) {
        std::string text = g_fLoadString(62800); // "文件不存在 %s"
        if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, program);
        platform::g_fPrompter().Warn(text);
    }
}

std::string CToolCommands::QxbusMode16Conflict(CDCenter& data)
{
    structSysBlockInfo info;
    g_fLoadSysBlockInfo(*data.GetSysBlockInfoPtr(), info);
    const structSerialPortSetting& qxbus = info.Ports.Record(0, PORTTYPE_QXBUS);
    if (info.Ports.nProtocol[0] != PORTTYPE_QXBUS || qxbus.wStation != 0 || qxbus.wStart != 16) return {};
    // Mode 16 exchanges with the controllers through D7500-D7755 and M1400-M1911.
    const CRefData& uses = *data.GetCrossRefData();
    for (int i = 0; i < uses.GetCount(); ++i) {
        const CRefInfo* use = uses.GetAt(i);
        if (!use) continue;
        const CSymbolNameParser parser(use->strElement);
        if (parser.GetKind() != CSymbolNameParser::SYMBOL_ELEMENT
            && parser.GetKind() != CSymbolNameParser::SYMBOL_INDEXED)
            continue;
        const long number = parser.GetNumber();
        if ((parser.GetRegName() == "D" && number >= 7500 && number <= 7755)
            || (parser.GetRegName() == "M" && number >= 1400 && number <= 1911))
            return use->strElement;
    }
    return {};
}

bool CToolCommands::CanTemperatureTool() const
{
    CDCenter* data = m_frame.DataCenter();
    return data && data->GetModCharacter().SupportETC != 0;
}

void CToolCommands::OnTemperatureTool(const std::function<bool()>& saveProject)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    if (!g_fIsChineseUI()) {
        prompter.Warn("The Kelvo only supports simplified Chinese language.");
        return;
    }
    if (m_frame.IsMonitoring()) {
        prompter.Warn("请先退出监控模式, 再启动Kelvo模块!");
        return;
    }
    if (!saveProject || !saveProject()) return;
    if (CDCenter* data = m_frame.DataCenter()) {
        if (const std::string element = QxbusMode16Conflict(*data); !element.empty()) {
            std::string text = "使用QXBUS协议模式16时，需要下列范围元件做交互空间。\nD7500-D7755，M1400-M1911\n"
                               "检测到当前程序中使用了%s元件，请先使用其他元件代替。";
            text.replace(text.find("%s"), 2, element);
            prompter.Warn(text);
            return;
        }
    }
    platform::CDynamicLibrary library;
    // From the program's own folder only: a bare name would be searched on the library path.
    if (!library.Open(m_strProgramDir + "/" + k_strKelvoLibrary)) {
        prompter.Warn("Can't Load the library");
        return;
    }
    CDCenter* data = m_frame.DataCenter();
    if (data && data->GetModCharacter().SupportETC) {
        if (auto instruction = library.Function<void (*)()>("Instruction")) instruction();
    } else {
        prompter.Warn("该型号PLC不支持Kelvo模块!");
    }
}
