#include "online/ToolCommands.h"

#include "comm/CommTypes.h"
#include "defs/HWLexer.h"
#include "defs/ModelFacts.h"
#include "model/CompileResultFile.h"
#include "model/DCenter.h"
#include "model/RefData.h"
#include "model/SymbolNameParser.h"
#include "model/StringTable.h"
#include "online/CommResultReport.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "online/ProcessPorts.h"
#include "platform/BusyWait.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"
#include "sim/ModelLayout.h"
#include "sysblock/SysBlockRecords.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

CToolCommands::CToolCommands(IOnlineFrame& frame, ILinkControl& link, ProcessStarter starter, std::string programDir)
    : m_frame(frame), m_link(link),
      m_starter(starter ? std::move(starter)
                        : ProcessStarter([](const std::string& p, const std::vector<std::string>& a, int* pid) {
                              // A program followed by its id (the simulator) lives no longer than the IDE.
                              return pid ? g_fStartChildProcess(p, a, pid) : g_fStartProcess(p, a);
                          })),
      m_strProgramDir(programDir.empty() ? platform::g_fExecutableDirectory() : std::move(programDir)),
      m_fnPortOf(g_fListeningPortOf)
{
}

CToolCommands::~CToolCommands() { endSim(); }

void CToolCommands::endSim()
{
    if (m_nSimPid > 0) g_fEndProcess(m_nSimPid);
    m_nSimPid = 0;
    m_nSimPort = 0;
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

std::string CToolCommands::SimDataFolder() const
{
    CProjCenter* project = m_frame.ProjectCenter();
    if (!project || project->GetProjectFilePath().empty()) return {};
    // One simulated PLC per project: its flash image does not pass to the
    // simulator of another project (or of another IDE).
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : project->GetProjectFilePath()) hash = (hash ^ c) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return platform::g_fJoinPath(platform::g_fJoinPath(platform::g_fUserDataDirectory(), "Sim"), name);
}

std::vector<std::string> CToolCommands::SimArguments(const std::string& moduleName, int port) const
{
    std::vector<std::string> arguments{"--port", std::to_string(port), "--model", moduleName};
    if (const std::string data = SimDataFolder(); !data.empty()) arguments.insert(arguments.end(), {"--data", data});
    return arguments;
}

void CToolCommands::restoreSaved()
{
    structPCLinkState& state = m_frame.LinkState();
    state.m_nProtocal = state.m_nSavedProtocal;
    state.m_nInterface = state.m_nSavedInterface;
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetInterface(state.m_nInterface);
}

int CToolCommands::startSim(const std::string& module, int port)
{
    int pid = 0;
    if (!m_starter || !m_starter(SimProgram(), SimArguments(module, port), &pid) || pid <= 0) return -1;
    m_nSimPid = pid;
    // The host needs a moment before it listens; one that cannot have its port ends instead.
    int listening = 0;
    const auto settled = [&] {
        listening = m_fnPortOf ? m_fnPortOf(pid) : 0;
        return listening > 0 || !g_fProcessRunning(pid);
    };
    const platform::EnumWaitEnd end = platform::g_fWaitUntil(settled, k_nSimListenWaitMs, [&](int limitMs) {
        for (int waited = 0; waited < limitMs; waited += 10) {
            if (settled()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return settled();
    });
    if (end == platform::EnumWaitEnd::Cancelled) {
        endSim(); // the user gave the start up: no other port is tried
        return -1;
    }
    if (listening > 0 && (port == 0 || listening == port)) return listening;
    // Listening elsewhere, or ended while the port stood taken.
    const bool taken = listening > 0 || !g_fProcessRunning(pid);
    endSim();
    return taken ? 0 : -1;
}

int CToolCommands::ownSimulator()
{
    // Ours still runs (another tool took the link from us): it is joined again.
    if (m_nSimPid > 0 && g_fProcessRunning(m_nSimPid)) {
        if (const int port = m_fnPortOf ? m_fnPortOf(m_nSimPid) : 0; port > 0) return m_nSimPort = port;
    }
    endSim();
    CDCenter* data = m_frame.DataCenter();
    IHWLexer* hardware = data ? data->GetHardwareLexer() : nullptr;
    std::string module, mainModule;
    if (!hardware || !hardware->GetModuleName(module) || module.empty() || !hardware->GetDefMainModule(mainModule)
        || mainModule.empty())
        return 0;
    if (!simulatorRuns(*data, module)) return 0;
    const int configured = m_link.TcpClientPort(m_frame.LinkState().m_SerialInfo);
    if (configured > 0 && configured <= 65535) {
        const int port = startSim(module, configured);
        if (port > 0) return m_nSimPort = port;
        if (port < 0) return 0; // no simulator to start
        // Another program (another IDE's simulator) holds the port: it is not joined.
        m_frame.ReportCommResult(comm_report::kSimPortTaken, std::to_string(configured));
    }
    return m_nSimPort = std::max(0, startSim(module, 0));
}

void CToolCommands::OnSimulate(const std::function<void()>& stopOnlineModify,
                               const std::function<void()>& stopMonitoring)
{
    structPCLinkState& state = m_frame.LinkState();
    if (state.GoesToSimulator()) {
        // Online modify is left first; monitoring that goes on after it is stopped as well.
        if (m_frame.IsOnlineModify() && stopOnlineModify) stopOnlineModify();
        if (!m_frame.IsOnlineModify() && m_frame.IsMonitoring() && stopMonitoring) stopMonitoring();
        if (m_frame.IsOnlineModify() || m_frame.IsMonitoring()) return;
        if (!quitSim(false)) return;
        // The link's own notice of the close comes later and says nothing more.
        m_frame.ReportCommResult(comm_report::kSimLeft, k_strSimOperation);
        return;
    }
    state.m_nSavedProtocal = state.m_nProtocal;
    state.m_nSavedInterface = state.m_nInterface;
    state.m_bSimLinkLost = 0;
    state.m_nProtocal = PROTOCAL_CPP;
    m_link.SetProtocal(state.m_nProtocal);
    state.m_nInterface = INTERFACE_TCP_CLIENT;
    m_link.SetInterface(state.m_nInterface);
    if (const int port = ownSimulator()) {
        m_link.SetSimulatorPort(port);
        // Connected while our simulator held the port: it is ours that answers.
        // The link's notice reports the connection.
        if (m_link.OpenCPPSerialPort(state.m_SerialInfo) && m_fnPortOf && m_fnPortOf(m_nSimPid) == port) return;
        m_link.CloseCPPSerialPort();
    }
    endSim();
    m_link.SetSimulatorPort(0);
    restoreSaved();
    m_frame.ReportCommResult(comm_report::kSimFailed, k_strSimOperation);
}

bool CToolCommands::quitSim(bool evenIfOpen)
{
    if (!m_link.CloseCPPSerialPort() && !evenIfOpen) return false;
    // The simulator started for this session goes with it: no state is carried into the next.
    endSim();
    m_link.SetSimulatorPort(0);
    structPCLinkState& state = m_frame.LinkState();
    state.m_nInterface = INTERFACE_SERIAL;
    state.m_nProtocal = state.m_nSavedProtocal;
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetInterface(state.m_nInterface);
    return true;
}

void CToolCommands::OnProjectClosed(const std::function<void()>& dropOnlineState)
{
    if (!IsSimulating()) return;
    if ((m_frame.IsOnlineModify() || m_frame.IsMonitoring()) && dropOnlineState) dropOnlineState();
    quitSim(true);
}

bool CToolCommands::simulatorRuns(CDCenter& data, const std::string& module) const
{
    const structModCharacter& f = data.GetModCharacter();
    int series = 0;
    if (IHWLexer* hardware = data.GetHardwareLexer(); !hardware || !defs::g_fReadSeriesCode(*hardware, series))
        series = 0;
    const sim::EnumImageRefusal refusal = sim::g_fImageRefusal(
        static_cast<int>(g_fGetModelProductCode(data.GetHardwareFile())), series, f.Reverse != 0, f.DBCompress != 0);
    if (refusal == sim::IMAGE_RUNS) return true;
    const char* why = refusal == sim::IMAGE_BYTE_ORDER ? "它的程序映像以低字节在前存放多字节数值"
                                                       : "它的数据块格式不是该系列仿真器读取的格式";
    platform::g_fPrompter().Warn("仿真器不能运行型号" + module + "的程序：" + why + "。");
    return false;
}

void CToolCommands::OnTcpClientLink(int connected, const std::function<void()>& dropOnlineState)
{
    if (connected) {
        m_frame.ReportCommResult(comm_report::kSimConnected, k_strSimOperation);
        return;
    }
    structPCLinkState& state = m_frame.LinkState();
    // A close after the user left the simulation was reported when it was made.
    if (state.m_nInterface != INTERFACE_TCP_CLIENT) return;
    // Lost: nothing is watched or modified online any more, and nothing is
    // sent on the interface chosen before until the user chooses a link.
    if (dropOnlineState) dropOnlineState();
    restoreSaved();
    state.m_bSimLinkLost = 1;
    m_link.HoldReopen(true);
    m_link.SetSimulatorPort(0);
    // A simulator that ended is collected; one that still runs waits to be joined again.
    if (m_nSimPid > 0 && !g_fProcessRunning(m_nSimPid)) endSim();
    m_frame.ReportCommResult(comm_report::kSimLost, k_strSimOperation);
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
